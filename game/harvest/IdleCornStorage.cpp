/*
 * Grows a hidden stock of corn over time and passes it to the player's stack. Update runs the
 * timer and calls Produce, which appends to `corns`; the physics callbacks call HandOver, which
 * takes pieces from the back through GetCorn. The newest piece therefore leaves first, while the
 * store limit sells from the front. Update tests `count`, not the list, so code that changes
 * `corns` must refresh `count` too.
 */
#include "game/harvest/IdleCornStorage.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/math/Saturating.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "game/harvest/Collectibles.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(IdleCornStorage);

namespace {

constexpr int capacityPerLevel = 20;
constexpr float secondsOffPerLevel = 0.003f;
constexpr float shortestInterval = 0.01f;
constexpr int handAllAtOnce = 4;  // this many or fewer stored pieces go over in one step
const glm::vec3 storedPlace{0.0f, 4.0f, -3.0f};

PlayerMovement* MainPlayer() {
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return nullptr;
  return controller->mainPlayer->GetComponent<PlayerMovement>();
}

}  // namespace

int IdleCornStorage::GetMaxCount() const { return Saturating::Add(maxCount, Saturating::Mul(capacityPerLevel, GameMaster::lvl_IdleCornMax)); }

// With the default 0.2 s, level 10 gives 0.2 - 0.03 = 0.17 s. From level 67 the result is negative
// and 0.01 s takes its place.
float IdleCornStorage::GetSpeedTimer() const {
  const float interval = speedTimer - secondsOffPerLevel * static_cast<float>(GameMaster::lvl_IdleCornSpeed);
  return interval <= 0.0f ? shortestInterval : interval;
}

void IdleCornStorage::Start() {
  // The flag makes this a one-time step: later storages return here and do not save again. It is
  // set before Save so that the save can include it.
  if (GameMaster::isIdleCornUnlocked) return;
  GameMaster::isIdleCornUnlocked = true;
  if (GameMaster::_Instance) GameMaster::_Instance->Save();
}

void IdleCornStorage::Update() {
  if (count >= GetMaxCount()) return;  // full: the timer stands still
  timer += Time::deltaTime;
  if (timer < GetSpeedTimer()) return;
  timer = 0.0f;  // the excess is dropped: at most one piece a frame
  Produce();
}

void IdleCornStorage::Produce() {
  GameController* controller = GameController::_instance;
  // Capacity can exceed the store limit: at level 21 the defaults give 520 against 500, so `count`
  // stays at 500 and production goes on, each new piece ending as money. The prefab is tested
  // first, so nothing is credited when there is no template to make corn from.
  if (controller && controller->cornPrefab &&
      StoredCorn::SellInsteadOfStoring(corns, storeLimit, GameController::CornWorth(cornNumber)))
    return;  // a full holder's count and text stay as they are
  Node* piece = controller ? controller->CreateCorn(cornNumber) : nullptr;
  if (!piece) return;
  if (auto* box = piece->GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (auto* corn = piece->GetComponent<Collectibles>()) corn->Collected();
  piece->SetParent(holder ? holder.Get() : node, false);
  piece->SetLocalPosition(storedPlace);
  corns.push_back(piece);
  piece->SetActive(false);
  // The new piece is already in the list, so the limit counts it; `count` is read after the sale
  // to match what is left.
  StoredCorn::SellOldestPast(corns, storeLimit);
  count = static_cast<int>(corns.size());
  ShowCount();
}

// Produce's hiding is undone here, but the parent and collider stay as Produce left them. Null
// means an empty store or a piece without Collectibles.
Collectibles* IdleCornStorage::GetCorn() {
  while (!corns.empty() && !corns.back()) corns.pop_back();  // removed from outside meanwhile
  if (corns.empty()) {
    count = 0;
    return nullptr;
  }
  Node* piece = corns.back().Get();
  piece->SetActive(true);
  corns.pop_back();
  count = static_cast<int>(corns.size());
  return piece->GetComponent<Collectibles>();
}

void IdleCornStorage::OnTriggerEnter(Collider&) { multiTimer = 0.0f; }

void IdleCornStorage::OnTriggerStay(Collider& other) {
  // Stay callbacks come once per physics step, hence the fixed step time rather than the frame
  // time.
  if (other.node->CompareTag("Player")) HandOver(Time::fixedDeltaTime);
}

// Four or fewer go at once; otherwise one a step in the first second inside, two in the
// next, and so on.
void IdleCornStorage::HandOver(float dt) {
  multiTimer += dt;
  const int stored = static_cast<int>(corns.size());
  if (stored == 0) return;
  const int pieces = stored <= handAllAtOnce ? stored : static_cast<int>(multiTimer) + 1;
  PlayerMovement* player = MainPlayer();
  // The player is tested before GetCorn runs, so without a player no piece leaves the store.
  for (int i = 0; i < pieces && player; ++i) player->CollectCorn(GetCorn(), true);
  ShowCount();
}

void IdleCornStorage::ShowCount() {
  if (infoTxt) infoTxt->text = std::to_string(corns.size()) + "/" + std::to_string(GetMaxCount());
}

void IdleCornStorage::Reflect(FieldVisitor& v) {
  v.Field("corns", corns);
  v.Field("holder", holder);
  v.Field("maxCount", maxCount);
  v.Field("count", count);
  v.Field("timer", timer);
  v.Field("speedTimer", speedTimer);
  v.Field("cornNumber", cornNumber);
  v.Field("infoTxt", infoTxt);
  v.Field("multiTimer", multiTimer);
  v.Field("storeLimit", storeLimit);
}
