#include "game/harvest/CartScript.h"

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>
#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Saturating.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/buildings/BuyableObject.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/ParticleManager.h"
#include "game/player/Grid3DLocal.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(CartScript);

namespace {
constexpr float easeRate = 5.0f;
constexpr float walkingFrom = 2.0f;  // speeds from here on play "Walking"
}  // namespace

// The money and the dropped entry reach the file in one save, whichever comes next, so the
// load is credited exactly once. The money text shows it when the controller starts.
void CartScript::Awake() {
  const glm::vec3 parked = node->Position();
  loadKey = BuyableObject::SaveKey("CartLoad", parked.x, parked.z);
  int left = 0;
  if (!GameMaster::cartLoads.TryGetValue(loadKey, left)) return;
  GameMaster::cartLoads.erase(loadKey);
  if (left <= 0) return;
  GameMaster::money = Saturating::Add(GameMaster::money, left);
  Debug::Log("Cart load of the last run sold: $" + std::to_string(left));
}

void CartScript::OnTriggerEnter(Collider& other) {
  if (other.node->CompareTag("Player")) multiTimer = 0.0f;
}

void CartScript::OnTriggerStay(Collider& other) {
  if (!other.node->CompareTag("Player") || backToHouse) return;
  Load(*other.node, Time::fixedDeltaTime);
}

// One piece a step during the first 2 s inside, two from 2 s, and so on.
void CartScript::Load(Node& playerNode, float dt) {
  multiTimer += dt;
  auto* player = playerNode.GetComponentInParent<PlayerMovement>();
  if (!player) return;
  const int pieces = static_cast<int>(multiTimer * 0.5f) + 1;
  for (int i = 0; i < pieces; ++i) {
    Node* piece = player->GetCorn();
    if (!piece) return;
    piece->SetParent(box ? box->node : node, true);
    cornTransforms.push_back(piece);
    walkTimer = 0.0f;
    if (auto* corn = piece->GetComponent<Collectibles>()) amount += corn->value;
    GameMaster::cartLoads[loadKey] = amount;  // saved with the lowered carried count
    if (readyToGo) continue;
    readyToGo = true;
    NextTarget();
  }
}

void CartScript::FixedUpdate() {
  const float dt = Time::fixedDeltaTime;
  if (box) box->SetPosition(&cornTransforms);
  if (!target) {
    ShowSmoke(false);
    tmpSpeed = 0.0f;
  } else {
    Drive(dt);
  }
  // Parked, the body is stopped too, so a cart parked from a scene binding does not drift.
  if (rb) rb->velocity = node->Forward() * tmpSpeed;
  if (anim) anim->Play(tmpSpeed < walkingFrom ? "Idle" : "Walking");
  for (const Ref<Node>& wheel : tiers)
    if (wheel) wheel->SetLocalRotation(wheel->LocalRotation() * glm::angleAxis(glm::radians(tmpSpeed), glm::vec3(1, 0, 0)));
}

void CartScript::Drive(float dt) {
  if (readyToGo) {
    walkTimer += dt;
    if (walkTimer > departSeconds) {
      Cruise(dt);
    } else {
      ShowSmoke(false);
      tmpSpeed = Mathf::Lerp(tmpSpeed, 0.0f, dt * easeRate);
    }
  }
  // Parked in this very step: it keeps the facing of waypoint 0.
  if (target) Turn(dt);
}

// A waypoint reached on the way is passed with one easing step toward 0: the next one is
// chosen in the same step, so the cart drives straight on.
void CartScript::Cruise(float dt) {
  ShowSmoke(true);
  if (glm::distance(node->Position(), target->Position()) >= reachDistance) {
    tmpSpeed = Mathf::Lerp(tmpSpeed, speed, dt * easeRate);
    return;
  }
  tmpSpeed = Mathf::Lerp(tmpSpeed, 0.0f, dt * easeRate);
  target = nullptr;
  if (backToHouse) PreviousTarget();
  else NextTarget();
}

void CartScript::Turn(float dt) {
  if (currentPos < 0 || currentPos >= static_cast<int>(positions.size()) || !positions[currentPos]) return;
  const glm::vec3 toward = positions[currentPos]->Position() - node->Position();
  if (glm::length2(toward) < 1e-8f) return;
  node->SetRotation(Mathf::Slerp(node->Rotation(), Mathf::LookRotation(glm::normalize(toward)), dt * rotSpeed));
}

void CartScript::LateUpdate() {
  const float yaw = node->LocalEulerAngles().y;
  node->SetLocalRotation(Mathf::FromEuler(glm::vec3(0.0f, yaw, 0.0f)));
}

void CartScript::NextTarget() {
  const int i = currentPos + 1;
  if (i >= static_cast<int>(positions.size())) {
    readyToGo = true;
    backToHouse = true;
    SellAll();
    PreviousTarget();
    return;
  }
  speed = outSpeed;
  currentPos = i;
  target = positions[i];
}

void CartScript::PreviousTarget() {
  const int i = currentPos - 1;
  if (i < 0) {
    Default();
    return;
  }
  speed = backSpeed;
  currentPos = i;
  target = positions[i];
}

void CartScript::Default() {
  currentPos = 0;
  target = nullptr;
  readyToGo = false;
  backToHouse = false;
  tmpSpeed = 0.0f;
  if (!positions.empty() && positions[0]) node->SetLocalRotation(positions[0]->LocalRotation());
}

void CartScript::SellAll() {
  for (const Ref<Node>& piece : cornTransforms)
    if (piece) Destroy(piece.Get());
  GameMaster::cartLoads.erase(loadKey);  // the sale's save drops it
  if (GameController::_instance) GameController::_instance->AddMoney(amount, true);
  if (ParticleManager::_instance) ParticleManager::_instance->TextMoney(fmt::format("${}", amount));
  cornTransforms.clear();
  amount = 0;
}

void CartScript::Done() {
  readyToGo = true;
  backToHouse = true;
  SellAll();
  PreviousTarget();
}

void CartScript::SetTarget(Node* _target) { target = _target; }

void CartScript::ShowSmoke(bool shown) {
  if (smoke && smoke->IsActive() != shown) smoke->SetActive(shown);
}

void CartScript::Reflect(FieldVisitor& v) {
  v.Field("positions", positions);
  v.Field("target", target);
  v.Field("tiers", tiers);
  v.Field("speed", speed);
  v.Field("tmpSpeed", tmpSpeed);
  v.Field("rotSpeed", rotSpeed);
  v.Field("cornTransforms", cornTransforms);
  v.Field("box", box);
  v.Field("rb", rb);
  v.Field("anim", anim);
  v.Field("amount", amount);
  v.Field("currentPos", currentPos);
  v.Field("readyToGo", readyToGo);
  v.Field("backToHouse", backToHouse);
  v.Field("walkTimer", walkTimer);
  v.Field("multiTimer", multiTimer);
  v.Field("smoke", smoke);
}

void CartScript::ReflectMethods(MethodVisitor& v) {
  v.Method("NextTarget", this, &CartScript::NextTarget);
  v.Method("PreviousTarget", this, &CartScript::PreviousTarget);
  v.Method("Default", this, &CartScript::Default);
  v.Method("SellAll", this, &CartScript::SellAll);
  v.Method("Done", this, &CartScript::Done);
}
