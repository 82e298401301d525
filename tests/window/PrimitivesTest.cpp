/*
 * Checks the built-in meshes as plain vertex and index data, without drawing anything. Meshes are
 * looked up by name, with a ":low" ending for the coarse ones, and are tested for size, unit
 * normals, winding and vertex count. The table of cases holds both the full and the coarse names,
 * so both must keep the same bounds.
 */
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

namespace {

// The half extents are measured from the origin, around which the meshes are centred. The flat
// meshes have no height.
struct MeshCase {
  const char* name;
  glm::vec3 halfExtents;
  bool closed;  // a solid whose faces all point away from its middle
};

const MeshCase meshCases[] = {
    {"box", glm::vec3(0.5f), true},          {"rounded_box", glm::vec3(0.5f), true},
    {"sphere", glm::vec3(0.5f), true},       {"capsule", {0.5f, 1.0f, 0.5f}, true},
    {"cylinder", glm::vec3(0.5f), true},     {"cone", glm::vec3(0.5f), true},
    {"plane", {0.5f, 0.0f, 0.5f}, false},    {"water", {0.5f, 0.0f, 0.5f}, false},
    {"rounded_box:low", glm::vec3(0.5f), true}, {"sphere:low", glm::vec3(0.5f), true},
    {"capsule:low", {0.5f, 1.0f, 0.5f}, true}, {"cylinder:low", glm::vec3(0.5f), true},
    {"cone:low", glm::vec3(0.5f), true},
};

TEST(PrimitivesTest, EveryNamedMeshFillsItsBoundsAndFacesOutward) {
  for (const MeshCase& c : meshCases) {
    SCOPED_TRACE(c.name);
    const auto mesh = Primitives::ByName(c.name);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    glm::vec3 reach(0.0f);
    for (const auto& v : mesh->vertices) {
      // Keeps the farthest distance from the origin on each axis, whichever side it is on.
      reach = glm::max(reach, glm::abs(v.position));
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    EXPECT_LT(glm::length(reach - c.halfExtents), 1e-4f);
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      const glm::vec3 a = mesh->vertices[mesh->indices[i]].position, b = mesh->vertices[mesh->indices[i + 1]].position,
                      d = mesh->vertices[mesh->indices[i + 2]].position;
      // The cross product points to the side from which the corners run counter-clockwise. A
      // triangle without area gives zero and fails the check as well.
      const glm::vec3 n = glm::cross(b - a, d - a);
      // For a solid around the origin, the triangle's middle serves as the outward direction. A
      // flat mesh has no inside, so up is used instead.
      const glm::vec3 outward = c.closed ? (a + b + d) / 3.0f : glm::vec3(0, 1, 0);
      EXPECT_GT(glm::dot(n, outward), 0.0f) << "triangle " << i / 3;
    }
  }
}

TEST(PrimitivesTest, RoundMeshesComeCoarseInTheSameBounds) {
  for (const char* name : {"rounded_box", "sphere", "capsule", "cylinder", "cone"}) {
    SCOPED_TRACE(name);
    const std::string low = Primitives::LowDetailName(name);
    ASSERT_EQ(low, std::string(name) + ":low");
    const auto full = Primitives::ByName(name), coarse = Primitives::ByName(low);
    ASSERT_TRUE(coarse);
    // If the full mesh has 300 vertices, the coarse one must have fewer than 200.
    EXPECT_LT(coarse->vertices.size(), full->vertices.size() * 2 / 3);
    EXPECT_NEAR(coarse->BoundingRadius(), full->BoundingRadius(), 1e-4f);
  }
  EXPECT_EQ(Primitives::LowDetailName("box"), "");
}

TEST(PrimitivesTest, OtherNamesHaveNoMesh) {
  EXPECT_FALSE(Primitives::ByName("teapot"));
  EXPECT_FALSE(Primitives::ByName("box:low"));
  EXPECT_FALSE(Primitives::Exists("Box"));
  EXPECT_FALSE(Primitives::Exists("sphere:low")) << "renderers name full meshes only";
  EXPECT_TRUE(Primitives::Exists("capsule"));
}

TEST(PrimitivesTest, APlaneOfManyCellsHasTwoTrianglesPerCell) {
  // Four by four cells, two triangles each, make 96 indices. Neighbouring cells share their
  // corners, so 5 by 5 vertices are enough.
  EXPECT_EQ(Primitives::Plane(4).indices.size(), 4u * 4u * 2u * 3u);
  EXPECT_EQ(Primitives::Plane(4).vertices.size(), 25u);
}

}  // namespace
