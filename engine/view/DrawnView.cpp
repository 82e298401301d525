/*
 * Builds the main camera's matrices from its drawn pose, so the view agrees with the blended
 * nodes, and projects world points to pixels with them.
 */
#include "engine/view/DrawnView.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/view/DrawnPoses.h"

std::optional<DrawnView> DrawnView::OfMainCamera(glm::ivec2 size) {
  const Camera* camera = Camera::main();
  if (!camera || size.x <= 0 || size.y <= 0) return std::nullopt;
  const DrawnPoses* poses = DrawnPoses::Get();
  const glm::mat4 world = poses ? poses->DrawnWorld(*camera->node) : camera->node->LocalToWorld();
  DrawnView v;
  v.eye = glm::vec3(world[3]);
  // Normalizing the axes keeps scale on the camera's node or its parents out of the view.
  const glm::mat3 axes(glm::normalize(glm::vec3(world[0])), glm::normalize(glm::vec3(world[1])),
                       glm::normalize(glm::vec3(world[2])));
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), v.eye) * glm::mat4(axes);
  // The camera looks along its node's +z while the projection looks down -z, hence the flip; a
  // point 5 units ahead gets a clip w of 5.
  v.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
  v.projection = glm::perspective(glm::radians(camera->fieldOfView), float(size.x) / float(size.y), camera->nearClip,
                                  camera->farClip);
  v.viewProjection = v.projection * v.view;
  v.background = camera->backgroundColor;
  v.size = size;
  return v;
}

glm::vec3 DrawnView::ToScreen(const glm::vec3& world) const {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  const float depth = clip.w;
  // At or behind the eye the divide is meaningless, so callers must check z before using x and y.
  if (depth <= 1e-4f) return {0.0f, 0.0f, depth};
  const glm::vec2 ndc = glm::vec2(clip) / depth;
  return {(ndc.x * 0.5f + 0.5f) * float(size.x), (ndc.y * 0.5f + 0.5f) * float(size.y), depth};
}

float DrawnView::PixelsPerUnitAt(float distance) const {
  // At a 90 degree field of view projection[1][1] is 1, so a 1000 pixel high view shows 50 pixels
  // per unit at distance 10.
  return projection[1][1] * float(size.y) * 0.5f / std::max(distance, 1e-3f);
}
