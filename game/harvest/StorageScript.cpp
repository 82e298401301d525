/*
 * Sells the player's corn over several frames: the trigger callbacks set `stack`, Sell moves
 * pieces from the player into tmpCorn and adds their value to `amount`, and FlySoldCorn brings
 * them to the goal and destroys them. Payment does not depend on a piece's arrival: PayOut runs in
 * batches during selling, and once more for the rest when tmpCorn is empty.
 */
#include "game/harvest/StorageScript.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleBurst.h"
#include "engine/physics/Collider.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/ParticleManager.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(StorageScript);

void StorageScript::OnTriggerEnter(Collider& other) {
  if (!other.node->CompareTag("Player")) return;
  stack = true;
  multiTimer = 0.0f;
}

void StorageScript::OnTriggerExit(Collider& other) {
  if (other.node->CompareTag("Player")) stack = false;
}

void StorageScript::Update() {
  const float dt = Time::deltaTime;
  if (stack) Sell(dt);
  if (tmpCorn.empty()) {
    // Whatever is held back is paid once no sold corn is in flight any more.
    if (amount >= 1) PayOut(false);
    return;
  }
  FlySoldCorn(dt);
}

// One piece per frame for the first 2 s inside, two from 2 s, three from 4 s, ...
void StorageScript::Sell(float dt) {
  _timer += dt;
  multiTimer += dt;
  GameController* controller = GameController::_instance;
  PlayerMovement* player = controller && controller->mainPlayer ? controller->mainPlayer->GetComponent<PlayerMovement>() : nullptr;
  if (!player) return;
  const int pieces = static_cast<int>(multiTimer * 0.5f) + 1;
  for (int i = 0; i < pieces; ++i) {
    Node* corn = player->GetCorn();
    if (!corn) break;  // the stack is empty; more tries would change nothing
    tmpCorn.push_back(corn);
    // Detached with its world place kept, so the flight starts from where the piece was carried.
    corn->SetParent(nullptr, true);
    if (auto* c = corn->GetComponent<Collectibles>()) amount += c->value;
    // Reached only after a piece was taken, so an empty stack causes no batch payout. _timer goes
    // on growing meanwhile, and the next piece taken may then be paid for at once.
    if (_timer >= payoutSeconds) {
      _timer = 0.0f;
      PayOut(true);
    }
  }
}

void StorageScript::PayOut(bool _withCoins) {
  if (GameController::_instance) GameController::_instance->AddMoney(amount, false);
  if (ParticleManager::_instance) ParticleManager::_instance->TextMoney(fmt::format("${}", amount));
  // Zeroed only after the money and the text have used it; this also keeps Update from paying the
  // same sum again in the next frame.
  amount = 0;
  if (_withCoins && coinParticle) coinParticle->Play();
}

void StorageScript::FlySoldCorn(float dt) {
  const glm::vec3 goal = pos ? pos->Position() : node->Position();
  // Goes backwards, so erasing entry i shifts only entries already handled.
  for (size_t i = tmpCorn.size(); i-- > 0;) {
    // Drawn anew for each piece and frame, which makes the pieces straggle instead of flying as
    // one block.
    const float s = Random::Range(1.0f, 5.0f);
    Node* corn = tmpCorn[i].Get();
    if (!corn) {
      tmpCorn.erase(tmpCorn.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const glm::vec3 p = corn->Position();
    // The cap keeps a long frame from overshooting: dt 0.5 s with s = 4 gives 2, cut to 1, which
    // lands exactly on the goal.
    corn->SetPosition(p + (goal - p) * std::min(1.0f, dt * s));
    if (glm::distance(corn->Position(), goal) >= 1.0f) continue;
    Destroy(corn);
    tmpCorn.erase(tmpCorn.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void StorageScript::Reflect(FieldVisitor& v) {
  v.Field("pos", pos);
  v.Field("stack", stack);
  v.Field("tmpCorn", tmpCorn);
  v.Field("multiTimer", multiTimer);
  v.Field("coinParticle", coinParticle);
}
