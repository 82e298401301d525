#include "game/buildings/Buyable_Building.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/WorldText.h"
#include "game/harvest/ParticleManager.h"
#include "game/services/AudioManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(Buyable_Building);

void Buyable_Building::Start() {
  SetCorns();
  CheckRank();
}

// A building never rewards rank progress; it pops (when it has pieces to show) and saves,
// once: a plant linked to it that completes after the opening calls this again.
bool Buyable_Building::CanOpenNow(bool _new) {
  if (!ShowLook()) return false;
  const bool first = !opened;
  opened = true;
  if (!_new || !first) return true;
  ReportOpening();
  AudioManager::PlayPop();
  if (!buildObjs.empty() && ParticleManager::_instance) ParticleManager::_instance->PlayBuildingPop(node->Position());
  Save();
  return true;
}

void Buyable_Building::SpendCoinToOpen(int _count) {
  BuyableObject::SpendCoinToOpen(_count);
  SetCorns();
}

// Piece i shows when a >= 1 and i <= a, a = floor(share paid x pieces) in single precision:
// none until a first share is paid, then a + 1 of them. A free building shows them all.
int Buyable_Building::PiecesShown(int remaining, int full, int pieces) {
  if (pieces <= 0) return 0;
  if (full <= 0) return pieces;
  const float share = 1.0f - static_cast<float>(remaining) / static_cast<float>(full);
  const int a = static_cast<int>(std::floor(share * static_cast<float>(pieces)));
  if (a < 1) return 0;
  return std::min(a + 1, pieces);
}

void Buyable_Building::SetCorns() {
  const int n = static_cast<int>(buildObjs.size());
  if (n == 0) return;
  const int shown = PiecesShown(coinToOpen, startCoinToOpen, n);
  for (int i = 0; i < n; ++i)
    if (buildObjs[static_cast<size_t>(i)]) buildObjs[static_cast<size_t>(i)]->SetActive(i < shown);
}

void Buyable_Building::SetText() {
  if (!countTxt) return;
  countTxt->text = coinToOpen <= 0 ? "0" : std::to_string(coinToOpen);
}

// The list of GameController holds exactly the buildings whose lock shows in the active
// world, so a building hidden with its world leaves it at its next check.
void Buyable_Building::CheckRank() {
  if (!rankObj) return;
  const bool reached = GameMaster::rank >= rankToOpen;
  if (offObj) offObj->SetActive(reached);
  rankObj->SetActive(!reached);
  if (rankTxt) rankTxt->text = std::to_string(rankToOpen);
  GameController* controller = GameController::_instance;
  if (!controller) return;
  auto& listed = controller->rankBuildings;
  auto it = std::find(listed.begin(), listed.end(), Ref<Component>(this));
  if (rankObj->IsActiveInHierarchy()) {
    if (it == listed.end()) listed.push_back(Ref<Component>(this));
  } else if (it != listed.end()) {
    listed.erase(it);
  }
}

void Buyable_Building::Reflect(FieldVisitor& v) {
  BuyableObject::Reflect(v);
  v.Field("buildObjs", buildObjs);
  v.Field("rankToOpen", rankToOpen);
  v.Field("rankObj", rankObj);
  v.Field("offObj", offObj);
  v.Field("rankTxt", rankTxt);
}
