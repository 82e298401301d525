/*
 * Steers the dog in two steps a frame: ChooseTarget picks the player or the front of the pickup
 * list, then Run moves toward that target. The list is worked from the front, and entries leave it
 * when collected, removed or given up. Touching a pickup, whether it is the target or not, hands
 * it to the player through OnTriggerEnter. Without a main player, found on activation, the dog
 * stands still.
 */
#include "game/harvest/DogScript.h"

#include <algorithm>

#include <glm/gtx/norm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleBurst.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/effects/SineRotate.h"
#include "game/harvest/Collectibles.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(DogScript);

namespace {

constexpr float runSpeed = 12.0f;
constexpr float followSwing = -5.0f;
constexpr float chaseSwing = -50.0f;
constexpr float giveUpDistance = 18.0f;
constexpr float stopNearPlayer = 6.0f;
constexpr float startOffsetX = 5.0f;

// A node without a Collectibles counts as done too, so it cannot block the front of the list.
bool IsDone(const Node& pickup) {
  const auto* corn = pickup.GetComponent<Collectibles>();
  return !corn || corn->done;
}

}  // namespace

void DogScript::OnEnable() {
  GameController* controller = GameController::_instance;
  mainPlayer = controller && controller->mainPlayer ? controller->mainPlayer->GetComponent<PlayerMovement>() : nullptr;
  if (mainPlayer) node->SetPosition(mainPlayer->node->Position() + glm::vec3(startOffsetX, 0.0f, 0.0f));
}

void DogScript::Update() {
  if (!mainPlayer) return;
  ChooseTarget();
  Run(Time::deltaTime);
}

void DogScript::Aim(float swing, Node* goal) {
  // The swing becomes the x amplitude, in degrees, of the SineRotate on the body.
  if (rot) rot->rotAxis = glm::vec3(swing, 0.0f, 0.0f);
  speed = runSpeed;
  target = goal;
}

void DogScript::ChooseTarget() {
  if (corns.empty()) {
    Aim(followSwing, mainPlayer->node);
    return;
  }
  if (!corns.front()) {
    corns.erase(corns.begin());  // the target stays as it was this frame
    return;
  }
  ChaseFront();
}

// Collected pickups at the front are dropped; a pickup removed meanwhile stops the walk
// and is dropped by the next frame.
void DogScript::ChaseFront() {
  while (!corns.empty() && corns.front() && IsDone(*corns.front())) corns.erase(corns.begin());
  if (!corns.empty() && corns.front()) Aim(chaseSwing, corns.front().Get());
  // The distance is measured from dog to player, not to the pickup. The whole list is dropped; the
  // target changes to the player on the next frame, when the list is found empty.
  if (glm::distance(node->Position(), mainPlayer->node->Position()) > giveUpDistance) corns.clear();
}

void DogScript::Run(float dt) {
  if (!target) return;
  const glm::vec3 goal = target->Position();
  // Only the player is kept at a distance; a pickup must be run into, since the touch is what
  // collects it.
  if (target == mainPlayer->node && glm::distance(node->Position(), goal) < stopNearPlayer) return;
  // The step follows the facing set on the previous frame, and the turn comes after it. At 12
  // units per second a frame of 1/60 s covers 0.2 units.
  node->SetPosition(node->Position() + node->Forward() * speed * dt);
  glm::vec3 toward = goal - node->Position();
  // Dropping the height keeps the dog level when the goal lies higher or lower.
  toward.y = 0.0f;
  // Right above or below the goal there is no direction to normalize, so the facing stays.
  if (glm::length2(toward) > 1e-8f) node->SetRotation(Mathf::LookRotation(glm::normalize(toward)));
}

void DogScript::OnTriggerEnter(Collider& other) {
  if (!mainPlayer || !other.node->CompareTag("collectible")) return;
  auto* pickup = other.node->GetComponentInParent<Collectibles>();
  if (!pickup || pickup->done) return;
  mainPlayer->CollectCorn(pickup, true);
  // The mouth can touch a pickup anywhere in the list or not in it at all, so the whole list is
  // searched.
  corns.erase(std::remove(corns.begin(), corns.end(), Ref<Node>(pickup->node)), corns.end());
  if (eatParticle) eatParticle->Play();
}

void DogScript::Reflect(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("corns", corns);
  v.Field("mainPlayer", mainPlayer);
  v.Field("speed", speed);
  v.Field("rot", rot);
  v.Field("eatParticle", eatParticle);
}
