#pragma once
#include <optional>

#include <glm/glm.hpp>

// The camera a frame is drawn from: the main camera at its drawn pose (DrawnPoses), for an
// image of the given size. Headless runs have it too, so what a frame would show can be
// worked out without drawing.
struct DrawnView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec4 background{0.55f, 0.8f, 0.95f, 1.0f};
  glm::ivec2 size{1};

  static std::optional<DrawnView> OfMainCamera(glm::ivec2 size);  // none without an active camera
  // A world point in pixels from the bottom-left corner, with its distance along the view
  // in z (negative or zero behind the eye).
  glm::vec3 ToScreen(const glm::vec3& world) const;
  float PixelsPerUnitAt(float distance) const;  // across, for a length facing the camera
};
