/*
 * Generates the unit meshes and finds them by name. Boxes, spheres and capsules share one path:
 * BuildRounded lays a grid on each of the six faces of the bounding box, and RoundedShape::Map
 * pulls every grid point onto the rounded surface. Cylinders and cones are put together from a
 * side and caps, and the plane is a single grid face. Names ending in the low-detail suffix call
 * the same builders with coarser settings.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

namespace Primitives {
namespace {

constexpr float pi = 3.14159265358979f;

// A box of inner half-extents `inner` grown by `radius` on every side: the Minkowski sum of
// a box and a sphere. A zero radius is a plain box, a zero box a sphere, a line a capsule.
struct RoundedShape {
  glm::vec3 inner;
  float radius;

  // Takes a point on the bounding box, finds the nearest point of the inner box and moves out from
  // there by the radius. For a sphere of radius 0.5, (0.5, 0.5, 0) has its core at the origin and
  // lands at about (0.354, 0.354, 0). The direction moved is also the normal.
  MeshData::Vertex Map(const glm::vec3& p, const glm::vec3& faceNormal) const {
    const glm::vec3 core = glm::clamp(p, -inner, inner);
    const glm::vec3 offset = p - core;
    const float len = glm::length(offset);
    // With no radius the offset has no length to divide by, so the point stays and takes the flat
    // face normal.
    if (radius <= 0.0f || len < 1e-6f) return {p, faceNormal};
    const glm::vec3 n = offset / len;
    return {core + n * radius, n};
  }
};

// Grid positions along one axis of the shape: the rounded edges get equal angle steps,
// the flat middle one cell.
std::vector<float> AxisStops(float inner, float radius, int detail) {
  std::vector<float> stops;
  const int steps = radius > 0.0f ? detail : 0;
  // The tangent turns equal angles into positions on the flat face, ending at tan 45° = 1, the box
  // edge. An inner of 0.38, radius 0.12 and detail 2 give -0.5, -0.43, -0.38, 0.38, 0.43, 0.5.
  for (int i = steps; i >= 1; --i) stops.push_back(-inner - radius * std::tan(pi / 4.0f * float(i) / float(steps)));
  if (inner > 0.0f || steps == 0) {
    stops.push_back(-inner);
    stops.push_back(inner);
  } else {
    // Without a flat middle one stop is enough; two equal ones would make a row of cells with no
    // area.
    stops.push_back(0.0f);
  }
  for (int i = 1; i <= steps; ++i) stops.push_back(inner + radius * std::tan(pi / 4.0f * float(i) / float(steps)));
  return stops;
}

struct Face {
  glm::vec3 normal, u, v;  // u x v = normal
};

// Plane takes entry 2 as its upward face, so the order matters.
const Face cubeFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Index of the axis a unit vector lies along. The sign is dropped, which is harmless because the
// extents and stops are symmetric about zero.
int AxisOf(const glm::vec3& unit) { return unit.x != 0.0f ? 0 : (unit.y != 0.0f ? 1 : 2); }

// One face as a grid of cells, two triangles each, wound so u x v faces outward.
void AddGridFace(MeshData& mesh, const Face& face, float depth, const std::vector<float>& us,
                 const std::vector<float>& vs, const std::function<MeshData::Vertex(const glm::vec3&)>& map) {
  // Indices count from here, so a face can be added to a mesh that already has others. Faces share
  // no vertices, which lets a plain box keep sharp edges.
  const auto base = static_cast<uint16_t>(mesh.vertices.size());
  for (float v : vs)
    for (float u : us) {
      const MeshData::Vertex vertex = map(face.normal * depth + face.u * u + face.v * v);
      mesh.AddVertex(vertex.position, vertex.normal);
    }
  const auto row = static_cast<uint16_t>(us.size());
  for (size_t j = 0; j + 1 < vs.size(); ++j)
    for (size_t i = 0; i + 1 < us.size(); ++i) {
      // Vertices lie row by row along u. With 3 stops per row and base 0, cell (1, 1) has corners
      // 4, 5, 8 and 7.
      const auto a = static_cast<uint16_t>(base + j * row + i);
      const auto b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(b + row);
      const auto d = static_cast<uint16_t>(a + row);
      mesh.AddTriangle(a, b, c);
      mesh.AddTriangle(a, c, d);
    }
}

MeshData BuildRounded(const RoundedShape& shape, int detail) {
  MeshData mesh;
  const glm::vec3 half = shape.inner + glm::vec3(shape.radius);
  for (const Face& face : cubeFaces) {
    const int ua = AxisOf(face.u), va = AxisOf(face.v), na = AxisOf(face.normal);
    const auto us = AxisStops(shape.inner[ua], shape.radius, detail);
    const auto vs = AxisStops(shape.inner[va], shape.radius, detail);
    AddGridFace(mesh, face, half[na], us, vs, [&](const glm::vec3& p) { return shape.Map(p, face.normal); });
  }
  return mesh;
}

// The angle turns from +x toward +z, which is clockwise seen from above; the caps and sides choose
// their winding to suit.
glm::vec3 Ring(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

// A flat disc at height y facing up or down.
void AddCap(MeshData& mesh, int segments, float y, bool up) {
  const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  const uint16_t centre = mesh.AddVertex({0, y, 0}, n);
  const auto first = static_cast<uint16_t>(mesh.vertices.size());
  // The rim's first point is repeated at the end, so the last triangle can use i + 1 without
  // wrapping.
  for (int i = 0; i <= segments; ++i) mesh.AddVertex(Ring(2 * pi * float(i) / float(segments), 0.5f, y), n);
  for (int i = 0; i < segments; ++i) {
    const auto a = static_cast<uint16_t>(first + i), b = static_cast<uint16_t>(first + i + 1);
    if (up) mesh.AddTriangle(centre, b, a);
    else mesh.AddTriangle(centre, a, b);
  }
}

// The side of a cylinder (topRadius 0.5) or cone (topRadius 0) from y -0.5 to 0.5.
void AddSide(MeshData& mesh, int segments, float topRadius) {
  // Used as the normal's upward part: 0 for a cylinder, 0.5 for a cone, where (1, 0.5) is
  // perpendicular to the side's (-0.5, 1).
  const float slope = 0.5f - topRadius;  // radius lost over the unit height
  auto normal = [&](float a) { return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a))); };
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * pi * float(i) / float(segments), a1 = 2 * pi * float(i + 1) / float(segments);
    const uint16_t b0 = mesh.AddVertex(Ring(a0, 0.5f, -0.5f), normal(a0));
    const uint16_t b1 = mesh.AddVertex(Ring(a1, 0.5f, -0.5f), normal(a1));
    if (topRadius <= 0.0f) {
      // A cone's tip gets a vertex per side with the side's middle normal.
      const uint16_t tip = mesh.AddVertex({0, 0.5f, 0}, normal((a0 + a1) * 0.5f));
      mesh.AddTriangle(b0, tip, b1);
      continue;
    }
    const uint16_t t0 = mesh.AddVertex(Ring(a0, topRadius, 0.5f), normal(a0));
    const uint16_t t1 = mesh.AddVertex(Ring(a1, topRadius, 0.5f), normal(a1));
    mesh.AddTriangle(b0, t0, t1);
    mesh.AddTriangle(b0, t1, b1);
  }
}

}  // namespace

MeshData Box() { return BuildRounded({glm::vec3(0.5f), 0.0f}, 1); }

// The inner box shrinks by the radius to keep the outer size at 1. The radius must not exceed 0.5,
// or the inner extents turn negative and the clamp in Map gets reversed bounds.
MeshData RoundedBox(int cornerSteps, float radius) { return BuildRounded({glm::vec3(0.5f - radius), radius}, cornerSteps); }

// Each half of a face edge gets detail / 2 steps, at least one, so 6 gives 6 cells and 5 gives
// only 4.
MeshData Sphere(int detail) { return BuildRounded({glm::vec3(0.0f), 0.5f}, detail / 2 > 0 ? detail / 2 : 1); }

// The core is a line from y -0.5 to 0.5, and the radius adds another 0.5 at each end.
MeshData Capsule(int detail) { return BuildRounded({glm::vec3(0.0f, 0.5f, 0.0f), 0.5f}, detail / 2 > 0 ? detail / 2 : 1); }

MeshData Cylinder(int segments) {
  MeshData mesh;
  AddSide(mesh, segments, 0.5f);
  AddCap(mesh, segments, 0.5f, true);
  AddCap(mesh, segments, -0.5f, false);
  return mesh;
}

MeshData Cone(int segments) {
  MeshData mesh;
  AddSide(mesh, segments, 0.0f);
  AddCap(mesh, segments, -0.5f, false);
  return mesh;
}

// Needs at least one cell, as the stops divide by the count. The grid has (cells + 1) squared
// vertices: 32 cells make 1089, and 254 is the most that 16-bit indices allow here.
MeshData Plane(int cells) {
  MeshData mesh;
  std::vector<float> stops;
  for (int i = 0; i <= cells; ++i) stops.push_back(-0.5f + float(i) / float(cells));
  const Face top = cubeFaces[2];
  AddGridFace(mesh, top, 0.0f, stops, stops, [&](const glm::vec3& p) { return MeshData::Vertex{p, top.normal}; });
  return mesh;
}

// Keep this list in step with ByName; low-detail names are not in it and give false.
bool Exists(const std::string& name) {
  static const char* const names[] = {"box", "rounded_box", "sphere", "capsule", "cylinder", "cone", "plane", "water"};
  for (const char* known : names)
    if (name == known) return true;
  return false;
}

namespace {
constexpr std::string_view lowSuffix = ":low";

std::optional<MeshData> LowDetail(const std::string& name) {
  if (name == "rounded_box") return RoundedBox(1);
  if (name == "sphere") return Sphere(2);
  if (name == "capsule") return Capsule(2);
  if (name == "cylinder") return Cylinder(12);
  if (name == "cone") return Cone(12);
  return std::nullopt;
}
}  // namespace

// Must accept the same names as LowDetail, or it would return a name that ByName cannot build.
std::string LowDetailName(const std::string& name) {
  const bool round = name == "rounded_box" || name == "sphere" || name == "capsule" || name == "cylinder" || name == "cone";
  return round ? name + std::string(lowSuffix) : std::string();
}

std::optional<MeshData> ByName(const std::string& name) {
  // "sphere:low" loses its suffix and becomes Sphere(2), while "box:low" gives nullopt because a
  // box has no coarse form.
  if (name.ends_with(lowSuffix)) return LowDetail(name.substr(0, name.size() - lowSuffix.size()));
  if (name == "box") return Box();
  if (name == "rounded_box") return RoundedBox();
  if (name == "sphere") return Sphere();
  if (name == "capsule") return Capsule();
  if (name == "cylinder") return Cylinder();
  if (name == "cone") return Cone();
  if (name == "plane") return Plane();
  if (name == "water") return Plane(32);
  return std::nullopt;
}

}  // namespace Primitives
