#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

// A triangle mesh on the CPU side: positions with normals, and triangles as index triples.
struct MeshData {
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
  };
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;

  void AddTriangle(uint16_t a, uint16_t b, uint16_t c);
  uint16_t AddVertex(const glm::vec3& position, const glm::vec3& normal);
  float BoundingRadius() const;  // around the origin
};
