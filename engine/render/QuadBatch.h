#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawStats.h"
#include "engine/render/Gl.h"
#include "engine/render/GlShader.h"

// Triangles of flat 2D-style shapes and glyphs, gathered in drawing order and sent in one
// call. The shape code of each vertex tells the shader what to draw (see Shaders::quadFragment).
class QuadBatch {
 public:
  enum class Shape { roundedRect = 0, text = 1, ring = 2, arrow = 3, halfRing = 4 };
  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;     // shapes: units from the shape's centre; text: atlas coordinates
    glm::vec4 color;
    glm::vec4 shape;  // code, half width, half height, radius or outline width
  };
  struct Style {
    Shape shape = Shape::roundedRect;
    glm::vec2 halfSize{0.0f};
    float radius = 0.0f;  // corner radius; ring thickness; text outline width
  };

  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void Clear() { vertices.clear(); }
  bool Empty() const { return vertices.empty(); }
  void Add(const Vertex& v) { vertices.push_back(v); }
  // A quad from four corners (counter-clockwise) with their uvs.
  void AddQuad(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color, const Style& style);
  void Draw(const GlShader& shader, const glm::mat4& matrix, DrawStats& stats);

 private:
  std::vector<Vertex> vertices;
  GLuint vao = 0, buffer = 0;
  size_t capacity = 0;
};
