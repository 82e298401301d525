/*
 * Gathers vertices on the CPU, then uploads and draws them as one triangle list, so later shapes
 * come after earlier ones. Draw keeps the vertices, so Clear must come before the next batch is
 * gathered.
 */
#include "engine/render/QuadBatch.h"

#include <cstddef>

QuadBatch::QuadBatch() {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &buffer);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attribute = [&](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, uv));
  attribute(2, 4, offsetof(Vertex, color));
  attribute(3, 4, offsetof(Vertex, shape));
  glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vao);
}

void QuadBatch::AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                        const Style& style) {
  const glm::vec4 shape(float(style.shape), style.halfSize, style.radius);
  // Splits the quad along its 0-2 diagonal; both triangles keep the winding of the corners.
  for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back({corners[i], uvs[i], color, shape});
}

void QuadBatch::Draw(const GlShader& shader, const glm::mat4& matrix, DrawStats& stats) {
  if (vertices.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
  if (vertices.size() > capacity) {
    capacity = vertices.size();
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_STREAM_DRAW);
  } else {
    // Replacing the store at full capacity means the driver need not wait for draws still reading
    // the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
  }
  // Uniforms go to the program in use, so the caller must have called Use on this shader first.
  shader.Set("uMatrix", matrix);
  glBindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
  stats.Add(1, vertices.size() / 3);
}
