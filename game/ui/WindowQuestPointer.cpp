#include "game/ui/WindowQuestPointer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/core/SameBits.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UIRect.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(WindowQuestPointer);

float WindowQuestPointer::GetAngleFromVectorFloat(const glm::vec3& dir) {
  const float length = glm::length(dir);
  const glm::vec3 n = length > 0.0f ? dir / length : glm::vec3(0.0f);
  float a = std::atan2(n.z, n.x) * 57.29578f;
  if (a < 0.0f) a += 360.0f;
  return a;
}

bool WindowQuestPointer::IsOverOtherUIElement() {
  if (!pointerRectTransformChild) return false;
  const glm::vec3 p = pointerRectTransformChild->node->Position();
  return UIRaycaster::IsOverUI(glm::vec2(p.x, p.y));
}

void WindowQuestPointer::Update() {
  if (!target) {
    SetPointerShown(false);
    return;
  }
  targetPosition = target->Position();
  const float width = static_cast<float>(Screen::width);
  const float height = static_cast<float>(Screen::height);
  const float aspect = height > 0.0f ? width / height : 1.0f;
  if (!PlacePointer(0.2f * aspect * width)) SetPointerShown(false);
  FadeColor();
}

// Turns the root toward the target and, while the target is off screen, keeps the arrow at
// the screen's edge: `margin` from the sides, twice that from the top and bottom.
bool WindowQuestPointer::PlacePointer(float margin) {
  Camera* camera = Camera::main();
  GameController* controller = GameController::_instance;
  if (!camera || !controller || !controller->mainPlayer || !pointerRectTransform) return false;
  const glm::vec3 s = camera->WorldToScreenPoint(targetPosition);
  const glm::vec3 toTarget = targetPosition - controller->mainPlayer->Position();
  const glm::vec3 dir = glm::length(toTarget) > 0.0f ? glm::normalize(toTarget) : glm::vec3(0.0f);
  TurnRoot(GetAngleFromVectorFloat(dir));
  const float w = static_cast<float>(Screen::width);
  const float h = static_cast<float>(Screen::height);
  const bool offScreen = s.x <= margin || s.y <= margin || s.x >= w - margin || s.y >= h - margin;
  SetPointerShown(offScreen);
  if (offScreen && pointerRectTransformChild) PlaceArrow(w, h, margin);
  return true;
}

// The player and the target stand still most of the time: while the angle and the root's
// parent stay as they were, turning the root again would change nothing.
void WindowQuestPointer::TurnRoot(float angle) {
  Node* root = pointerRectTransform->node;
  const Node* parent = root->GetParent();
  const glm::quat above = parent ? parent->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (turned.root == root && turned.generation == root->PoseGeneration() && SameBits(turned.angle, angle) &&
      SameBits(turned.above, above))
    return;
  root->SetEulerAngles(glm::vec3(0.0f, 0.0f, angle));
  turned = {root, root->PoseGeneration(), angle, above};
}

// The arrow goes out along the root's x axis, then is held inside the margins. While the
// root, the screen and the arrow stay where the last placement left them, it would land in
// the same place again.
void WindowQuestPointer::PlaceArrow(float w, float h, float margin) {
  Node* arrow = pointerRectTransformChild->node;
  const Node* parent = arrow->GetParent();
  const uint64_t above = parent ? parent->WorldVersion() : 0;
  const glm::vec3 screen(w, h, margin);
  if (placed.arrow == arrow && placed.generation == arrow->PoseGeneration() && placed.above == above &&
      SameBits(placed.screen, screen))
    return;
  arrow->SetLocalPosition(glm::vec3(0.1f * w + 450.0f, 0.0f, 0.0f));
  const glm::vec3 p = arrow->Position();
  float x = p.x <= margin ? margin : p.x;
  if (x >= w - margin) x = w - margin;
  float y = p.y <= 2.0f * margin ? 2.0f * margin : p.y;
  if (y >= h - 2.0f * margin) y = h - 2.0f * margin;
  arrow->SetPosition(glm::vec3(x, y, p.z));
  placed = {arrow, arrow->PoseGeneration(), parent ? parent->WorldVersion() : 0, screen};
}

void WindowQuestPointer::SetPointerShown(bool shown) {
  if (pointerRectTransform) pointerRectTransform->node->SetActive(shown);
}

// An exponential approach: each frame covers 2 x (frame time) of the remaining way.
void WindowQuestPointer::FadeColor() {
  if (!pointerImage) return;
  const glm::vec4 goal = IsOverOtherUIElement() ? invisibleColor : onColor;
  const float t = std::clamp(2.0f * Time::deltaTime, 0.0f, 1.0f);
  pointerImage->color = pointerImage->color + (goal - pointerImage->color) * t;
}

void WindowQuestPointer::Reflect(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("targetPosition", targetPosition);
  v.Field("pointerRectTransform", pointerRectTransform);
  v.Field("pointerRectTransformChild", pointerRectTransformChild);
  v.Field("pointerImage", pointerImage);
  v.Field("onColor", onColor);
  v.Field("invisibleColor", invisibleColor);
}
