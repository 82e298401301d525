#include "engine/core/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

PEL_REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  return engine && !engine->activeCameras.empty() ? engine->activeCameras.front() : nullptr;
}

void Camera::OnEnable() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  auto& cameras = engine->activeCameras;
  // Inserting before the first later-created camera keeps the list sorted even when cameras are
  // re-enabled: with orders 1 and 3 present, 2 goes between them.
  auto at = std::find_if(cameras.begin(), cameras.end(), [this](const Camera* c) { return c->order.value > order.value; });
  cameras.insert(at, this);
}

void Camera::OnDisable() {
  if (Engine* engine = Engine::Current()) std::erase(engine->activeCameras, this);
}

// The world is left-handed (z forward); the view flips z so the usual right-handed
// projection applies.
glm::mat4 Camera::ViewMatrix() const { return Current().view; }
glm::mat4 Camera::ProjectionMatrix() const { return Current().projection; }

glm::mat4 Camera::ComputeView() const {
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), node->Position()) * glm::mat4_cast(node->Rotation());
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
  return flipZ * glm::inverse(world);
}

glm::mat4 Camera::ComputeProjection() const {
  const float aspect = Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const Matrices& m = Current();
  const glm::vec4 view = m.view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = m.projection * view;
  // Keeps the division finite for a point level with the camera. Behind the camera w is negative,
  // which mirrors x and y, so a caller must check that the returned z is positive.
  const float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width),
          (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::height), -view.z};
}

glm::vec3 Camera::ViewportToWorldDirection(const glm::vec2& viewport01) const {
  const glm::vec2 ndc = viewport01 * 2.0f - 1.0f;
  // Unprojects two depths at the same viewport point; both lie on one view ray, so their
  // difference is its direction. Viewport (0.5, 0.5) becomes ndc (0, 0), the centre of the view.
  const glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  return glm::normalize(glm::vec3(farPoint - nearPoint));
}

const Frustum& Camera::ViewFrustum() const { return Current().frustum; }

// The matrices and frustum of the camera as it is now, worked out again only when its pose,
// lens or the screen changed (the same computations, so the same bits).
const Camera::Matrices& Camera::Current() const {
  // Every label asks each frame: while the node's world matrix is the one the lens was read at,
  // its pose is the lens's, and the walk up its parents for the rotation is spared.
  const uint64_t world = node->WorldVersion();
  const bool samePose = world == matricesWorld;
  matricesWorld = world;
  const Lens now{samePose ? matricesLens.position : node->Position(), samePose ? matricesLens.rotation : node->Rotation(),
                 fieldOfView, nearClip, farClip, Screen::width, Screen::height};
  if (!(now == matricesLens)) {
    matrices.view = ComputeView();
    matrices.projection = ComputeProjection();
    matrices.frustum = Frustum(matrices.projection * matrices.view);
    matricesLens = now;
  }
  return matrices;
}
