/*
 * Walks the engine's two node trees and sorts what it finds into a DrawList: instances by mesh,
 * water, ground bounds, shadow casters and blob shadows. World matrices are handed down from
 * parent to child, and active renderers and playing bursts become instances after alpha and
 * frustum tests. Shadows come last, since they need the complete lists of grounds and casters. The
 * list and frustum pointers are shared by the helpers and set only while Collect runs, so helpers
 * that use them must not be called outside it.
 */
#include "engine/render/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/effects/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/view/DrawnPoses.h"

namespace {

const std::string boxMesh = "box";
const std::string waterMesh = "water";
constexpr float opaqueAlpha = 0.999f;
const glm::vec4 shadowTint{0.06f, 0.1f, 0.18f, 0.42f};
// Blobs slide a little toward the camera's lower right, so the camera (looking down from
// behind) sees them beside the object rather than hidden under it.
const glm::vec3 shadowSlide{0.25f, 0.0f, -0.4f};
const glm::vec3 silhouetteTint{0.95f, 0.95f, 1.0f};

// Half size of the axis-aligned box around the transformed one: each world axis adds up the
// absolute reach of the three local axes. A unit cube turned 45 degrees about y gets 0.707 * 0.5 +
// 0.707 * 0.5 = 0.707 in x and z.
glm::vec3 BoundsHalfSize(const glm::mat4& world, const glm::vec3& half) {
  const glm::mat3 m(world);
  return glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
}

// The longest axis, so that a bounding sphere still covers a mesh stretched unevenly: scale (1, 3,
// 2) gives 3. Squared lengths are compared, which leaves one square root.
float MaxScale(const glm::mat4& world) {
  return std::sqrt(std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])),
                             glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                             glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))}));
}

}  // namespace

// Builds the mesh once to measure it, then answers from the cache. A name Primitives does not know
// is cached too, without measurements, so callers resolve the name first.
const SceneCollector::MeshInfo& SceneCollector::Info(const std::string& mesh) {
  auto it = infos.find(mesh);
  if (it != infos.end()) return it->second;
  MeshInfo info;
  if (auto data = Primitives::ByName(mesh)) {
    info.radius = data->BoundingRadius();
    glm::vec3 extent(0.0f);
    for (const auto& v : data->vertices) extent = glm::max(extent, glm::abs(v.position));
    info.halfExtents = extent;
    info.lowDetail = Primitives::LowDetailName(mesh);
  }
  return infos.emplace(mesh, info).first->second;
}

const std::string& SceneCollector::ResolveMesh(const MeshRenderer& renderer) {
  if (Primitives::Exists(renderer.mesh)) return renderer.mesh;
  // insert tells whether the name was new, so each missing mesh is warned about once, naming the
  // first renderer met.
  if (warned.insert(renderer.mesh).second)
    Debug::LogWarning("MeshRenderer on '" + renderer.node->Path() + "': no mesh called '" + renderer.mesh +
                      "'; drawing a box");
  return boxMesh;
}

void SceneCollector::Collect(Engine& engine, const Frustum& view, DrawList& out, const DetailRule& detail) {
  frustum = &view;
  rule = detail;
  list = &out;
  out.Clear();
  poses = DrawnPoses::Get();
  const glm::mat4 identity(1.0f);
  for (const Node* root : {&engine.SceneRoot(), &engine.KeepAliveRoot()})
    for (const auto& child : root->Children()) Visit(*child, identity);
  LayShadows();
  list = nullptr;
  frustum = nullptr;
}

void SceneCollector::Visit(const Node& node, const glm::mat4& parentWorld) {
  // Returning here leaves out the whole subtree.
  if (!node.IsActiveInHierarchy()) return;
  const glm::mat4 world = poses ? poses->WorldOf(node, parentWorld) : parentWorld * node.LocalMatrix();
  for (const auto& component : node.Components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) AddRenderer(*renderer, world);
    else if (const auto* burst = dynamic_cast<const ParticleBurst*>(component.get())) AddParticles(*burst);
  }
  for (const auto& child : node.Children()) Visit(*child, world);
}

void SceneCollector::AddRenderer(const MeshRenderer& renderer, const glm::mat4& world) {
  if (renderer.mesh == waterMesh) {
    AddWater(renderer, world);
    return;
  }
  const glm::vec4 color = renderer.EffectiveColor();
  const std::string& mesh = ResolveMesh(renderer);
  const MeshInfo& info = Info(mesh);
  const glm::vec3 centre(world[3]);
  // Grounds and casters are recorded before the visibility test: one outside the view can still
  // hold or throw a shadow that is inside it.
  if (renderer.node->CompareTag("ground")) list->grounds.push_back({centre - BoundsHalfSize(world, info.halfExtents),
                                                                     centre + BoundsHalfSize(world, info.halfExtents)});
  if (renderer.castShadow) list->casters.push_back({centre, BoundsHalfSize(world, info.halfExtents)});
  const float radius = info.radius * MaxScale(world);
  if (color.a <= 0.0f || !frustum->SphereVisible(centre, radius)) return;
  DrawList::Batch& batch = list->batches[DetailFor(mesh, info, centre, radius)];
  (color.a >= opaqueAlpha ? batch.opaque : batch.transparent).push_back({world, color});
  if (renderer.seeThrough) batch.silhouettes.push_back({world, glm::vec4(glm::mix(glm::vec3(color), silhouetteTint, 0.2f), 0.75f)});
}

const std::string& SceneCollector::DetailFor(const std::string& mesh, const MeshInfo& info, const glm::vec3& centre,
                                             float radius) const {
  if (info.lowDetail.empty() || rule.pixelsPerUnit <= 0.0f) return mesh;
  const float distance = std::max(glm::length(centre - rule.eye), 1e-3f);
  // Approximate on-screen diameter in pixels. With radius 0.5, 900 pixels per unit and distance 60
  // it is 15, so a coarseBelow of 20 picks the coarse mesh.
  return 2.0f * radius * rule.pixelsPerUnit / distance < rule.coarseBelow ? info.lowDetail : mesh;
}

void SceneCollector::AddWater(const MeshRenderer& renderer, const glm::mat4& world) {
  DrawList::Water water;
  water.model = world;
  const Material* material = renderer.material.Get();
  auto property = [&](const char* name, const glm::vec4& fallback) {
    return material && material->colors.count(name) ? material->colors.at(name) : fallback;
  };
  water.shallow = property("_DepthGradientShallow", renderer.EffectiveColor());
  // The fallback derives from the shallow colour, which must be set first: (0.3, 0.7, 0.9) gives
  // (0.135, 0.42, 0.72).
  water.deep = property("_DepthGradientDeep", glm::vec4(glm::vec3(water.shallow) * glm::vec3(0.45f, 0.6f, 0.8f), 1.0f));
  water.foam = property("_FoamColor", glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
  list->water.push_back(water);
}

void SceneCollector::AddParticles(const ParticleBurst& burst) {
  if (!burst.IsPlaying()) return;
  const std::string& mesh = Primitives::Exists(burst.mesh) ? burst.mesh : boxMesh;
  const MeshInfo& info = Info(mesh);
  for (const auto& p : burst.Particles()) {
    const float size = burst.SizeOf(p);
    const glm::vec4 color = burst.ColorOf(p);
    if (size <= 0.0f || color.a <= 0.0f || !frustum->SphereVisible(p.position, size)) continue;
    DrawList::Batch& batch = list->batches[DetailFor(mesh, info, p.position, info.radius * size)];
    glm::mat4 model(size);
    // Also replaces the w that glm::mat4(size) set to size.
    model[3] = glm::vec4(p.position, 1.0f);
    (color.a >= opaqueAlpha ? batch.opaque : batch.transparent).push_back({model, color});
  }
}

// The highest ground top under the caster's centre that is not above its bottom. With no
// ground in the scene at all, the world's y = 0 plane serves.
bool SceneCollector::GroundBelow(const DrawList::Caster& caster, float& groundY) const {
  // The 0.05 of slack lets a caster that has sunk slightly into its ground still find it.
  const float bottom = caster.centre.y - caster.halfSize.y + 0.05f;
  if (list->grounds.empty()) {
    groundY = 0.0f;
    return bottom >= 0.0f;
  }
  bool found = false;
  for (const DrawList::Ground& g : list->grounds) {
    const bool inside = caster.centre.x >= g.min.x && caster.centre.x <= g.max.x && caster.centre.z >= g.min.z &&
                        caster.centre.z <= g.max.z;
    // groundY holds a height to compare with only once found is set.
    if (!inside || g.max.y > bottom || (found && g.max.y <= groundY)) continue;
    groundY = g.max.y;
    found = true;
  }
  return found;
}

void SceneCollector::LayShadows() {
  for (const DrawList::Caster& caster : list->casters) {
    float groundY = 0.0f;
    if (!GroundBelow(caster, groundY)) continue;
    // At height 4 the blob has fade 0.5 and grow 1.41; fade stops falling at 0.25, from height 6
    // up. The max covers casters sunk into the ground.
    const float height = std::max(0.0f, caster.centre.y - caster.halfSize.y - groundY);
    const float fade = std::clamp(1.0f - height / 8.0f, 0.25f, 1.0f);
    const float grow = 1.25f + height * 0.04f;
    const glm::vec3 slide = shadowSlide * std::min(caster.halfSize.y, 3.0f);
    const glm::vec3 centre(caster.centre.x + slide.x, groundY + 0.02f, caster.centre.z + slide.z);
    if (!frustum->SphereVisible(centre, std::max(caster.halfSize.x, caster.halfSize.z) * grow)) continue;
    glm::mat4 model(1.0f);
    // Doubling turns half sizes into full widths, and the 0.1 floor keeps a very thin caster's
    // shadow from shrinking to a line.
    model[0][0] = std::max(caster.halfSize.x, 0.1f) * 2.0f * grow;
    model[2][2] = std::max(caster.halfSize.z, 0.1f) * 2.0f * grow;
    model[3] = glm::vec4(centre, 1.0f);
    list->shadows.push_back({model, glm::vec4(glm::vec3(shadowTint), shadowTint.a * fade)});
  }
}
