#include "game/effects/FaceCamera.h"

#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/math/Mathf.h"

PEL_REGISTER_COMPONENT(FaceCamera);

void FaceCamera::Update() {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return;
  const glm::vec3 at = node->Position();
  // Off screen nobody sees which way it faces; it turns in the frame it comes into view.
  if (!camera->ViewFrustum().SphereVisible(at, viewMargin)) return;
  const glm::vec3 forward = camera->node->Position() - at;
  if (glm::dot(forward, forward) < 1e-12f) return;  // on the camera itself: no direction to face
  // Nothing moved and nobody turned the label since it was last turned: it faces the camera still.
  if (forward == facedFrom && node->Rotation() == facing) return;
  node->SetRotation(Mathf::LookRotation(forward, glm::vec3(1.0f, 0.0f, 0.0f)));
  facedFrom = forward;
  facing = node->Rotation();
}

void FaceCamera::Reflect(FieldVisitor& v) { v.Field("viewMargin", viewMargin); }
