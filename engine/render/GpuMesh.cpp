/*
 * Loads a mesh into static vertex and index buffers once, then streams a batch of instances into a
 * third buffer at each draw. The constructor records the buffers and their layouts in a vertex
 * array, so Draw only refills the instance store and binds that array. Construction, drawing and
 * destruction all need the GL context current.
 */
#include "engine/render/GpuMesh.h"

namespace {

// Needs the instance buffer bound to GL_ARRAY_BUFFER, since each pointer call captures that
// binding. A mat4 attribute takes one location per column: 2 to 5, at byte offsets 0, 16, 32 and
// 48.
void InstanceAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(sizeof(glm::vec4) * column));
    // Divisor 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(2 + column, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Instance, color)));
  glVertexAttribDivisor(6, 1);
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data)
    : indexCount(static_cast<GLsizei>(data.indices.size())), radius(data.BoundingRadius()) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshData::Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshData::Vertex, normal)));
  glGenBuffers(1, &indexBuffer);
  // The index buffer binding is stored in the vertex array, so this must happen while vao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &instanceBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  InstanceAttributes();
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteBuffers(1, &indexBuffer);
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteVertexArrays(1, &vao);
}

size_t GpuMesh::Draw(const Instance* instances, size_t count) {
  if (count == 0) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto bytes = static_cast<GLsizeiptr>(count * sizeof(Instance));
  // A fresh store each frame lets the driver keep drawing from the last one meanwhile.
  if (count > instanceCapacity) {
    instanceCapacity = count;
    glBufferData(GL_ARRAY_BUFFER, bytes, instances, GL_STREAM_DRAW);
  } else {
    // Keeps the full capacity: with room for 100 and a count of 40, 100 are allocated again and 40
    // filled.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances);
  }
  glBindVertexArray(vao);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
  glBindVertexArray(0);
  return TriangleCount() * count;
}
