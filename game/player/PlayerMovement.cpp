// The walking half of PlayerMovement: joystick input, movement on the ground plane, the
// walk animation and the wall slow-down.
#include "game/player/PlayerMovement.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UIRaycaster.h"
#include "game/player/Grid3D.h"
#include "game/player/WalkArea.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(PlayerMovement);

namespace {

constexpr float speedPerLevel = 0.02f;
constexpr float topSpeed = 12.0f;
constexpr float wallSpeed = 8.0f;  // inside a wall volume the speed eases down to this
constexpr float headForce = 50.0f;
const char* const speedParameter = "Speed";

bool MovementAllowed() { return GameController::_instance && GameController::_instance->allowToMove; }

float Joystick(glm::vec2 startPos, glm::vec2 currentPos, bool show) {
  WindowManager* windows = WindowManager::_instance;
  return windows ? windows->SetJoystick(startPos, currentPos, show) : 0.0f;
}

// Every easing of the controller: the share k x t of the way to the goal, at most all of it.
float Smooth(float x, float goal, float k, float t) { return x + (goal - x) * std::min(1.0f, k * t); }

}  // namespace

float PlayerMovement::GetSpeed() const {
  return std::min(speed + static_cast<float>(GameMaster::lvl_PlayerSpeed) * speedPerLevel, topSpeed);
}

void PlayerMovement::OnEnable() {
  canWalk = false;
  tmpSpeed = 0.0f;
  if (anim) anim->SetFloat(speedParameter, 0.0f);
}

void PlayerMovement::Update() {
  if (anim) anim->speed = Smooth(anim->speed, 1.0f, 3.0f, Time::deltaTime);
  PunchPowerShortcut();
  PunchLayerStep();
  HandleRelease();
  if (!MovementAllowed()) {
    // Held by the game: the joystick stays hidden and the next release returns to idle.
    canWalk = true;
    speedPercent = Joystick(glm::vec2(lastPos), glm::vec2(0.0f), false);
    return;
  }
  HandlePress();
  HandleHold();
}

// The walk animation decays from the value it showed at the moment of release.
void PlayerMovement::HandleRelease() {
  if (!Input::GetPointerUp()) return;
  tmpSpeed = tmpSpeed * speedPercent / GetSpeed();
  speedPercent = Joystick(glm::vec2(0.0f), glm::vec2(0.0f), false);
  canWalk = false;
}

void PlayerMovement::HandlePress() {
  if (!Input::GetPointerDown()) return;
  const glm::vec2 pointer = Input::PointerPosition();
  startOverUI = IsPointerOverUIObject();
  lastPos = glm::vec3(pointer, 0.0f);
  speedPercent = Joystick(pointer, glm::vec2(0.0f), true);
}

// A press that began over the interface never walks, however far it is dragged.
void PlayerMovement::HandleHold() {
  if (!Input::GetPointer() || startOverUI) return;
  const glm::vec2 pointer = Input::PointerPosition();
  if (glm::distance(pointer, glm::vec2(lastPos)) <= 1.0f) return;
  xPos = pointer.x - lastPos.x;
  zPos = pointer.y - lastPos.y;
  posToGo = glm::normalize(glm::vec3(xPos, 0.0f, zPos));
  speedPercent = Joystick(glm::vec2(lastPos), glm::vec2(xPos, zPos), true);
  canWalk = true;
}

void PlayerMovement::FixedUpdate() {
  const float step = Time::deltaTime;
  if (canWalk && MovementAllowed()) {
    tmpSpeed = Smooth(tmpSpeed, GetSpeed(), 2.0f, step);
    Moving();
    return;
  }
  tmpSpeed = tmpSpeed * (1.0f - std::min(1.0f, 5.0f * step));
  if (anim) anim->SetFloat(speedParameter, tmpSpeed);
}

void PlayerMovement::Moving() {
  const float step = Time::deltaTime;
  lastBodyPos = node->Position();
  tmpPosToGo += (posToGo - tmpPosToGo) * std::min(1.0f, 5.0f * step);
  node->SetPosition(WalkArea::Limit(lastBodyPos, lastBodyPos + tmpPosToGo * tmpSpeed * speedPercent * step));
  const glm::vec3 moved = node->Position() - lastBodyPos;
  if (body && moved != glm::vec3(0.0f)) {
    const glm::quat facing = Mathf::LookRotation(moved, glm::vec3(0.0f, 1.0f, 0.0f));
    body->SetRotation(Mathf::Slerp(body->Rotation(), facing, std::min(1.0f, step * rotSpeed)));
  }
  if (anim) anim->SetFloat(speedParameter, tmpSpeed * speedPercent / GetSpeed());
}

// Called every frame, but the weight moves by the physics step's share, as the punch layer
// is tuned to.
void PlayerMovement::SetLayerWeight(int _layer, float _toSize) {
  if (!anim) return;
  const float weight = anim->GetLayerWeight(_layer);
  anim->SetLayerWeight(_layer, Smooth(weight, _toSize, 10.0f, Time::fixedDeltaTime));
}

bool PlayerMovement::IsPointerOverUIObject() const { return UIRaycaster::IsPointerOverUI(); }

void PlayerMovement::OnTriggerEnter(Collider& other) {
  if (other.node->CompareTag("wall")) {
    speedChecker = tmpSpeed;
    return;
  }
  OnHarvestTriggerEnter(other);
}

void PlayerMovement::OnTriggerStay(Collider& other) {
  if (!other.node->CompareTag("wall") || tmpSpeed <= wallSpeed) return;
  speedChecker = Smooth(speedChecker, wallSpeed, 3.0f, Time::deltaTime);
  tmpSpeed = speedChecker;
}

void PlayerMovement::Ragdolled() {
  if (auto* own = node->GetComponent<Collider>()) own->SetEnabled(false);
  if (auto* ownBody = node->GetComponent<Rigidbody>()) Destroy(ownBody);
  if (anim) anim->SetEnabled(false);
  for (const Ref<Collider>& bone : ragdollCols) {
    if (!bone) continue;
    bone->SetEnabled(true);
    auto* boneBody = bone->node->GetComponent<Rigidbody>();
    if (!boneBody) continue;
    boneBody->isKinematic = false;
    if (bone->node->name == "Head") boneBody->AddForce(node->Forward() * headForce);
  }
}

void PlayerMovement::Reflect(FieldVisitor& v) {
  v.Field("body", body);
  v.Field("ragdollCols", ragdollCols);
  v.Field("lastPos", lastPos);
  v.Field("lastBodyPos", lastBodyPos);
  v.Field("posToGo", posToGo);
  v.Field("tmpPosToGo", tmpPosToGo);
  v.Field("speed", speed);
  v.Field("tmpSpeed", tmpSpeed);
  v.Field("rotSpeed", rotSpeed);
  v.Field("xPos", xPos);
  v.Field("zPos", zPos);
  v.Field("speedPercent", speedPercent);
  v.Field("anim", anim);
  v.Field("canWalk", canWalk);
  v.Field("boxing", boxing);
  v.Field("basePower", basePower);
  v.Field("box", box);
  v.Field("speedChecker", speedChecker);
  v.Field("startOverUI", startOverUI);
  v.Field("isOnPower", isOnPower);
}

void PlayerMovement::ReflectMethods(MethodVisitor& v) {
  v.Method("Ragdolled", this, &PlayerMovement::Ragdolled);
}
