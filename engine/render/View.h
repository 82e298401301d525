#pragma once
#include <glm/glm.hpp>

// The camera a frame is drawn from, in the matrices the shaders take.
struct View {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec4 background{0.55f, 0.8f, 0.95f, 1.0f};
  glm::ivec2 size{1};  // of the image, pixels
};
