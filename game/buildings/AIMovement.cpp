/*
 * Runs a worker's walk, harvest and carrying. Trigger events keep the list of plants in reach;
 * each physics step sets the punching look from that list and drives the body toward its target.
 * The punch animation calls back into the hit method, which strikes the listed plants. Pickups
 * that touch the worker join its stack, and the one that fills it notifies the house. This code
 * neither empties the stack nor clears the target.
 */
#include "game/buildings/AIMovement.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Saturating.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/buildings/AIBuilding.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/player/Grid3DLocal.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(AIMovement);

namespace {

constexpr int punchLayer = 1;
constexpr float speedPerLevel = 0.02f;
constexpr float arrivedDistance = 1.0f;  // closer than this to its target the worker stands
const char* const speedParameter = "Speed";

}  // namespace

float AIMovement::GetSpeed() const { return speed + speedPerLevel * static_cast<float>(GameMaster::lvl_workerSpeed); }

// With `maxHolder` 30 and capacity level 3 the limit is 38. The saturating add stops a huge level
// at the int limit instead of wrapping it to a negative capacity.
int AIMovement::GetMax() const { return Saturating::Add(maxHolder + 5, GameMaster::lvl_workerMax); }

int AIMovement::GetPower() const { return Saturating::Add(power, GameMaster::lvl_workerPower); }

bool AIMovement::IsFull() const { return static_cast<int>(cornTransforms.size()) >= GetMax(); }

void AIMovement::SetTarget(Node* _target) {
  // A target still held wins, so repeated calls cannot turn the worker midway; `target` must be
  // cleared before it can be sent elsewhere.
  if (!target) target = _target;
}

void AIMovement::CollectCorn(Collectibles* _col) {
  if (!_col) return;
  _col->Collected();
  cornTransforms.push_back(_col->node);
  if (box) _col->node->SetParent(box->node, true);
  // Tested after the push, so the pickup that fills the stack reports it: at a capacity of 35, the
  // 35th. Capacity is not checked before adding; the caller does that.
  if (IsFull() && building) building->AIIsFull();
}

void AIMovement::SetLayerWeight(int _layer, float _goal) {
  if (!anim) return;
  // Closes a share of the gap each step: at a step of 0.02 s that is 20%, so a weight going from 0
  // to 1 passes 0.2, then 0.36.
  anim->SetLayerWeight(_layer, Mathf::Lerp(anim->GetLayerWeight(_layer), _goal, Time::deltaTime * 10.0f));
}

// Walking backward keeps the walk valid when an entry is dropped on the way.
void AIMovement::OnHitCorns() {
  for (size_t i = corns.size(); i-- > 0;) {
    // A hit may remove more than one entry. If five entries shrink to two during the hit at index
    // 4, indices 3 and 2 are skipped and the walk resumes at 1.
    if (i >= corns.size()) continue;
    CornScript* plant = corns[i].Get();
    if (!plant) {
      corns.erase(corns.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    plant->GetHit(GetPower(), false);
  }
}

void AIMovement::FixedUpdate() {
  const float dt = Time::deltaTime;
  if (box) box->SetPosition(&cornTransforms);
  // Only live handles count, so a destroyed plant still listed does not keep the worker punching.
  punching = std::any_of(corns.begin(), corns.end(), [](const Ref<CornScript>& c) { return static_cast<bool>(c); });
  SetLayerWeight(punchLayer, punching ? 1.0f : 0.0f);
  if (magent) magent->SetLocalScale(glm::vec3(punching ? 1.6f : 0.5f));
  if (target) Walk(dt);
  else tmpSpeed = 0.0f;
  // Passes the share of full speed, so an upgraded worker also reads 1 at its own top speed.
  if (anim) anim->SetFloat(speedParameter, tmpSpeed / GetSpeed());
}

void AIMovement::Walk(float dt) {
  const glm::vec3 toTarget = target->Position() - node->Position();
  const float wanted = glm::length(toTarget) < arrivedDistance ? 0.0f : GetSpeed();
  tmpSpeed = Mathf::Lerp(tmpSpeed, wanted, dt * 5.0f);
  if (toTarget != glm::vec3(0.0f)) node->SetRotation(Mathf::LookRotation(toTarget));
  // Uses the rotation just set, so the velocity points at the target, height difference included;
  // LateUpdate levels the body afterwards.
  if (rb) rb->velocity = node->Forward() * tmpSpeed;
}

// The worker turns only about the vertical axis, whatever it looked at.
void AIMovement::LateUpdate() { node->SetLocalEulerAngles(glm::vec3(0.0f, node->LocalEulerAngles().y, 0.0f)); }

void AIMovement::OnTriggerEnter(Collider& other) {
  if (other.node->CompareTag("corn")) {
    EnterReach(other.node->GetComponentInParent<CornScript>());
    return;
  }
  if (!other.node->CompareTag("collectible") || static_cast<int>(cornTransforms.size()) >= GetMax()) return;
  Collectibles* pickup = other.node->GetComponentInParent<Collectibles>();
  // Both volumes may report the same pickup; one already in a stack stays there.
  if (pickup && !pickup->done) CollectCorn(pickup);
}

void AIMovement::OnTriggerExit(Collider& other) {
  if (other.node->CompareTag("corn")) LeaveReach(other.node->GetComponentInParent<CornScript>());
}

void AIMovement::EnterReach(CornScript* plant) {
  if (!plant) return;
  std::erase_if(overlaps, [](const Ref<CornScript>& c) { return !c; });
  const Ref<CornScript> entry(plant);
  // Looked up before the push, since afterwards the plant would always be found. Only its first
  // overlap can list it, and only while it is not complete.
  const bool seen = std::find(overlaps.begin(), overlaps.end(), entry) != overlaps.end();
  overlaps.push_back(entry);
  if (!seen && !plant->complete && std::find(corns.begin(), corns.end(), entry) == corns.end()) corns.push_back(entry);
}

void AIMovement::LeaveReach(CornScript* plant) {
  if (!plant) return;
  const Ref<CornScript> entry(plant);
  auto overlap = std::find(overlaps.begin(), overlaps.end(), entry);
  // Drops a single entry. A plant touched by both volumes has two, so the first exit leaves it in
  // reach and the second removes it from `corns`.
  if (overlap != overlaps.end()) overlaps.erase(overlap);
  if (std::find(overlaps.begin(), overlaps.end(), entry) != overlaps.end()) return;
  auto it = std::find(corns.begin(), corns.end(), entry);
  if (it != corns.end()) corns.erase(it);
}

void AIMovement::Reflect(FieldVisitor& v) {
  v.Field("corns", corns);
  v.Field("cornTransforms", cornTransforms);
  v.Field("box", box);
  v.Field("power", power);
  v.Field("speed", speed);
  v.Field("tmpSpeed", tmpSpeed);
  v.Field("rb", rb);
  v.Field("anim", anim);
  v.Field("target", target);
  v.Field("punching", punching);
  v.Field("magent", magent);
  v.Field("maxHolder", maxHolder);
  v.Field("building", building);
}

void AIMovement::ReflectMethods(MethodVisitor& v) { v.Method("OnHitCorns", this, &AIMovement::OnHitCorns); }
