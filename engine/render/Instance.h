#pragma once
#include <glm/glm.hpp>

// What one instanced copy of a mesh needs: its world matrix and its colour. The vertex
// layout of every instanced shader reads these from attribute locations 2-6.
struct Instance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
};
