#include "game/buildings/AIBuilding.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/math/Saturating.h"
#include "engine/physics/Collider.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/AIMovement.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/CornScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(AIBuilding);

namespace {

constexpr float searchSeconds = 1.0f;
constexpr int takeAllBelow = 5;  // fewer stored than this go to the player in one step
const glm::vec3 handOverPoint{0.0f, 4.0f, 0.0f};

PlayerMovement* MainPlayer() {
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return nullptr;
  return controller->mainPlayer->GetComponent<PlayerMovement>();
}

}  // namespace

int AIBuilding::GetMaxCount() const { return Saturating::Add(maxCount, Saturating::Mul(20, GameMaster::lvl_workerHouseMax)); }

void AIBuilding::SetText() {
  if (infoTxt) infoTxt->text = std::to_string(seeds.size()) + "/" + std::to_string(GetMaxCount());
}

// The first activation of any worker house unlocks the worker upgrades for good.
void AIBuilding::Start() {
  if (!GameMaster::isWorkerUnlocked) {
    GameMaster::isWorkerUnlocked = true;
    if (GameMaster::_Instance) GameMaster::_Instance->Save();
  }
  SetText();
}

void AIBuilding::Update() {
  if (static_cast<int>(seeds.size()) >= GetMaxCount()) return;
  if (!full && !backToBase) timer += Time::deltaTime;
  if (timer <= searchSeconds) return;
  timer = 0.0f;
  SetAITarget();
}

void AIBuilding::SetAITarget() {
  if (!AI || AI->target) return;
  for (const Ref<CornHolderScript>& plot : corns) {
    if (!plot || !plot->currentCorn || !plot->node->IsActiveInHierarchy()) continue;
    AI->SetTarget(plot->currentCorn->node);
    return;
  }
}

Collectibles* AIBuilding::GetCorn() {
  while (!seeds.empty() && !seeds.back()) seeds.pop_back();  // destroyed elsewhere
  if (seeds.empty()) return nullptr;
  Node* top = seeds.back().Get();
  top->SetActive(true);
  seeds.pop_back();
  auto* corn = top->GetComponent<Collectibles>();
  if (corn) {
    top->SetParent(node, false);
    top->SetLocalPosition(handOverPoint);
  }
  return corn;
}

void AIBuilding::AIIsFull() {
  full = true;
  backToBase = true;
  if (!AI) return;
  AI->target = nullptr;
  AI->SetTarget(basePos.Get());
}

// Only this house's own worker counts: another house's worker passing through neither
// stops nor unloads ours.
bool AIBuilding::IsOwnWorker(const Collider& other) const {
  return other.node->CompareTag("AI") && AI && other.node->GetComponentInParent<AIMovement>() == AI.Get();
}

void AIBuilding::OnTriggerEnter(Collider& other) {
  if (IsOwnWorker(other)) AI->target = nullptr;
  else if (other.node->CompareTag("Player")) multiTimer = 0.0f;
}

void AIBuilding::OnTriggerStay(Collider& other) {
  if (IsOwnWorker(other)) {
    // Sent home while already inside the volume, it never enters: being here is arriving.
    if (AI->target && AI->target == basePos) AI->target = nullptr;
    if (static_cast<int>(seeds.size()) < GetMaxCount()) Unload();
  } else if (other.node->CompareTag("Player")) {
    multiTimer += Time::deltaTime;
    HandOver();
  }
  SetText();
}

// One corn per physics step; an empty worker is idle again and the search timer runs.
void AIBuilding::Unload() {
  std::vector<Ref<Node>>& carried = AI->cornTransforms;
  while (!carried.empty() && !carried.back()) carried.pop_back();
  if (carried.empty()) {
    full = false;
    backToBase = false;
    return;
  }
  Node* corn = carried.back().Get();
  seeds.push_back(corn);
  carried.pop_back();
  corn->SetParent(node, true);
  corn->SetActive(false);
  StoredCorn::SellOldestPast(seeds, storeLimit);
}

// Small amounts all at once; otherwise one more per step for every second of the visit.
void AIBuilding::HandOver() {
  PlayerMovement* player = MainPlayer();
  const int stored = static_cast<int>(seeds.size());
  if (!player || stored == 0) return;
  const int batch = static_cast<int>(std::floor(multiTimer)) + 1;
  const int count = stored < takeAllBelow ? stored : std::min(batch, stored);
  for (int i = 0; i < count; ++i)
    if (Collectibles* corn = GetCorn()) player->CollectCorn(corn, true);
}

void AIBuilding::Reflect(FieldVisitor& v) {
  v.Field("corns", corns);
  v.Field("AI", AI);
  v.Field("seeds", seeds);
  v.Field("maxCount", maxCount);
  v.Field("basePos", basePos);
  v.Field("full", full);
  v.Field("backToBase", backToBase);
  v.Field("infoTxt", infoTxt);
  v.Field("multiTimer", multiTimer);
  v.Field("storeLimit", storeLimit);
}
