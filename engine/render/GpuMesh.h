#pragma once
#include <cstddef>

#include "engine/render/Gl.h"
#include "engine/render/Instance.h"
#include "engine/render/MeshData.h"

// A mesh on the GPU with its own stream of instances: one draw call puts every instance
// of a batch on screen.
class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Uploads the instances and draws them all in one call; returns the triangles drawn.
  size_t Draw(const Instance* instances, size_t count);
  float BoundingRadius() const { return radius; }
  size_t TriangleCount() const { return static_cast<size_t>(indexCount) / 3; }

 private:
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0, instanceBuffer = 0;
  GLsizei indexCount = 0;
  size_t instanceCapacity = 0;
  float radius = 0.0f;
};
