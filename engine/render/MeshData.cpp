/*
 * Appends vertices and index triples, and measures the farthest vertex from the origin, 0 for an
 * empty mesh.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cassert>

void MeshData::AddTriangle(uint16_t a, uint16_t b, uint16_t c) {
  indices.insert(indices.end(), {a, b, c});
}

uint16_t MeshData::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
  // Keeps every returned index within uint16_t; builds with NDEBUG drop the check.
  assert(vertices.size() < 65535);
  vertices.push_back({position, normal});
  return static_cast<uint16_t>(vertices.size() - 1);
}

float MeshData::BoundingRadius() const {
  float r = 0.0f;
  for (const Vertex& v : vertices) r = std::max(r, glm::length(v.position));
  return r;
}
