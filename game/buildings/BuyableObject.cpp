#include "game/buildings/BuyableObject.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/ui/WorldText.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/AbbrevationUtility.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(BuyableObject);

namespace {

// std::nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
long long RoundHalfEven(float value) { return static_cast<long long>(std::nearbyint(static_cast<double>(value))); }

}  // namespace

std::string BuyableObject::SaveKey(const std::string& baseName, float x, float z) {
  return fmt::format("{}_{}_{}", baseName, RoundHalfEven(x), RoundHalfEven(z));
}

// Free objects are never stored. A stored value replaces the scene's price only for a
// priced object, so two objects sharing a key share their progress.
void BuyableObject::Awake() {
  startCoinToOpen = coinToOpen;
  buildingName = saveKey.empty() ? SaveKey(buildingName, node->LocalPosition().x, node->LocalPosition().z) : saveKey;
  auto& saved = GameMaster::buildings;
  if (saved.find(buildingName) == saved.end() && startCoinToOpen > 0) saved.Add(buildingName, startCoinToOpen);
  int stored = 0;
  if (coinToOpen > 0 && saved.TryGetValue(buildingName, stored)) coinToOpen = std::max(stored, 0);
  CanOpenNow(false);
  SetText();
}

bool BuyableObject::ShowLook() {
  const bool open = coinToOpen <= 0;
  if (offMode) offMode->SetActive(!open);
  if (onMode) onMode->SetActive(open);
  return open;
}

bool BuyableObject::CanOpenNow(bool) { return ShowLook(); }

void BuyableObject::ReportOpening() {
  if (AnalyticsManager::_Instance) AnalyticsManager::_Instance->Log_Event_All("Open_" + buildingName, "", "");
}

void BuyableObject::SpendCoinToOpen(int _count) {
  // An overpayment ends at 0: paying 50 on a remaining 30 leaves 0, and the extra 20 is not
  // reported back.
  coinToOpen = std::max(0, coinToOpen - _count);
  SetText();
}

void BuyableObject::SetText() {
  if (!countTxt) return;
  countTxt->text = coinToOpen <= 0 ? "$0" : fmt::format("${}", AbbrevationUtility::AbbreviateNumber(static_cast<float>(coinToOpen)));
}

void BuyableObject::StorePrice() { GameMaster::buildings[buildingName] = std::max(coinToOpen, 0); }

void BuyableObject::Save() {
  StorePrice();
  if (GameMaster::_Instance) GameMaster::_Instance->Save();
}

// A negative price would pay the player for opening, and a payment spot would drain
// nothing into it: refused when the scene is read.
std::optional<Component::SceneDataProblem> BuyableObject::CheckSceneData() {
  if (coinToOpen < 0) return SceneDataProblem{"coinToOpen", "a price must be 0 or more, got " + std::to_string(coinToOpen)};
  if (startCoinToOpen < 0)
    return SceneDataProblem{"startCoinToOpen", "a price must be 0 or more, got " + std::to_string(startCoinToOpen)};
  return std::nullopt;
}

void BuyableObject::Reflect(FieldVisitor& v) {
  v.Field("buildingName", buildingName);
  v.Field("saveKey", saveKey);
  v.Field("coinToOpen", coinToOpen);
  v.Field("startCoinToOpen", startCoinToOpen);
  v.Field("onMode", onMode);
  v.Field("offMode", offMode);
  v.Field("countTxt", countTxt);
}
