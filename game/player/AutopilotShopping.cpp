// The autopilot's purchases in the panels and the taps on their buttons.
#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/MasterHouse.h"
#include "game/buildings/Trigger_Open.h"
#include "game/harvest/PowerUpManager.h"
#include "game/player/Autopilot.h"
#include "game/player/AutopilotOwed.h"
#include "game/state/FarmIndex.h"
#include "game/services/RVButton.h"
#include "game/state/GameMaster.h"
#include "game/ui/MasterLine.h"
#include "game/ui/MasterPanel.h"
#include "game/ui/RankUpPanel.h"
#include "game/ui/UpgradeButton.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/UpgradeCatalogue.h"
#include "game/ui/UpgradeHouse.h"
#include "game/ui/UpgradeLine.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/UpgradeTrigger.h"
#include "game/ui/WindowManager.h"

namespace {

// What a level of each upgrade is worth to the autopilot before its price: harvesting
// first, then walking, then the producers. A switch with no default: an upgrade added to the
// model without a value here stops the build (-Wswitch under -Werror).
constexpr float UpgradeWorth(UpgradeModel model) {
  switch (model) {
    case UpgradeModel::punchPower: return 1.0f;
    case UpgradeModel::playerSpeed: return 0.6f;
    case UpgradeModel::magnet: return 0.4f;
    case UpgradeModel::idleCornSpeed: return 0.5f;
    case UpgradeModel::idleCornMax: return 0.4f;
    case UpgradeModel::workerSpeed: return 0.5f;
    case UpgradeModel::workerMax: return 0.4f;
    case UpgradeModel::workerPower: return 0.5f;
    case UpgradeModel::workerHouseMax: return 0.4f;
  }
  return 0.0f;  // a value outside the enumeration
}

// Worker and idle-corn levels help only once there is a worker house or idle storage.
bool Helps(const UpgradeEntry& entry) {
  return (!entry.needsIdleCorn || GameMaster::isIdleCornUnlocked) && (!entry.needsWorker || GameMaster::isWorkerUnlocked);
}

template <class T>
bool Shown(const Ref<T>& panel) {
  return panel && panel->node->IsActiveInHierarchy();
}

Button* ButtonWith(Node& root, const std::string& methodSuffix) {
  for (Button* button : root.GetComponentsInChildren<Button>())
    for (const std::string& method : button->onClickMethods)
      if (method.ends_with(methodSuffix)) return button;
  return nullptr;
}

Button* VideoButton(Node& root) {
  for (Button* button : root.GetComponentsInChildren<Button>())
    if (button->node->GetComponent<RVButton>()) return button;
  return nullptr;
}

bool Teaches(const MasterHouse& house, int style) {
  return house.styles.empty() || std::find(house.styles.begin(), house.styles.end(), style) != house.styles.end();
}

// By a house in sight, or in a world it can walk back to.
bool Taught(const FarmIndex& seen, const std::vector<Ref<MasterHouse>>& known, int style) {
  const auto& houses = seen.All<MasterHouse>();
  return std::any_of(houses.begin(), houses.end(), [style](const MasterHouse* h) { return Teaches(*h, style); }) ||
         std::any_of(known.begin(), known.end(), [style](const Ref<MasterHouse>& h) { return h && Teaches(*h, style); });
}

MasterLine* LineOf(int style) {
  WindowManager* windows = WindowManager::_instance;
  if (!windows || !windows->masterPanel) return nullptr;
  for (const Ref<MasterLine>& line : windows->masterPanel->lines)
    if (line && line->number == style) return line.Get();
  return nullptr;
}

}  // namespace

std::optional<Autopilot::UpgradeChoice> Autopilot::BestUpgrade(const FarmIndex& seen, const Node* at,
                                                              bool forVideo) const {
  std::optional<UpgradeChoice> best;
  float bestValue = 0.0f;
  auto consider = [&](UpgradeModel model, int price, Node* venue, bool shop) {
    if (at && venue != at) return;
    const UpgradeEntry* entry = UpgradeCatalogue::Find(model);
    if (!entry || !Helps(*entry) || price <= 0 || UpgradeCatalogue::IsAtHighest(model)) return;
    const bool affordable = price <= GameMaster::money && CanSpend(seen, price);
    if (affordable == forVideo) return;
    const float value = UpgradeWorth(model) / static_cast<float>(price);
    if (best && value <= bestValue) return;
    bestValue = value;
    best = UpgradeChoice{model, price, venue, shop};
  };
  for (UpgradeHouse* house : seen.All<UpgradeHouse>())
    for (int i = 0; i < upgradeModelCount; ++i) {
      const auto model = static_cast<UpgradeModel>(i);
      if (!UpgradeCatalogue::IsLockedInPanel(*UpgradeCatalogue::Find(model)))
        consider(model, UpgradeCatalogue::PanelPrice(model), house->node, false);
    }
  for (UpgradeTrigger* shop : seen.All<UpgradeTrigger>())
    for (size_t i = 0; i < shop->models.size() && i < 3; ++i)  // the panel shows three
      consider(shop->models[i], UpgradeCatalogue::HousePrice(shop->models[i]), shop->node, true);
  return best;
}

bool Autopilot::ChooseMaster(const glm::vec3& from) {
  MasterHouse* master = nullptr;
  for (MasterHouse* house : sight->All<MasterHouse>())
    if (StyleToLearn(house) >= 0 &&
        (!master || glm::distance(from, house->node->Position()) < glm::distance(from, master->node->Position())))
      master = house;
  if (!master) return false;
  Go(Goal::master, master->node);
  return true;
}

bool Autopilot::ChooseShopping(const glm::vec3& from, bool anyWalk) {
  if (profile == Profile::frugal) return false;
  if (ChooseMaster(from)) return true;
  // One purchase is rarely worth a long walk: far away, it waits until it can buy two, or
  // until there is nothing else to do.
  const auto choice = BestUpgrade(*sight);
  if (!choice) return ChooseVideoShop(from);
  const bool near = anyWalk || glm::distance(from, choice->venue->Position()) < shopWalk;
  if (!near && 2 * static_cast<long long>(choice->price) > GameMaster::money) return false;
  Go(Goal::upgrade, choice->venue);
  return true;
}

// With nothing it can pay for, a shop near by whose upgrade it wants is worth a video.
bool Autopilot::ChooseVideoShop(const glm::vec3& from) {
  if (!VideoDue()) return false;
  const auto wish = BestUpgrade(*sight, nullptr, true);
  if (!wish || glm::distance(from, wish->venue->Position()) >= shopWalk) return false;
  Go(Goal::upgrade, wish->venue);
  return true;
}

bool Autopilot::VideoDue() const { return profile != Profile::frugal && videoTimer >= videoRestSeconds; }

// Taps the video button of a row of an upgrade window; the free level comes when it ends.
bool Autopilot::WatchUpgradeVideo(Node& row) {
  Button* video = VideoButton(row);
  if (!video || !video->interactable) return false;
  const bool tapped = Tap(video);
  if (tappedNow) videoTimer = 0.0f;
  return tapped;
}

// The best style `house` teaches at this rank that it can learn now, or a learnt one better
// than the one equipped; -1 when there is none.
int Autopilot::StyleToLearn(const MasterHouse* house) const {
  WindowManager* windows = WindowManager::_instance;
  if (profile == Profile::frugal || !house || !windows || !windows->masterPanel) return -1;
  int best = -1;
  for (const Ref<MasterLine>& line : windows->masterPanel->lines) {
    if (!line || GameMaster::rank < line->rankToOpen || line->number <= GameMaster::masterMove) continue;
    if (!Teaches(*house, line->number)) continue;
    const bool learnt = GameMaster::unlockMaster.Contains(line->number);
    if (!learnt && line->price > GameMaster::money) continue;  // a style is saved for, like a spot
    best = std::max(best, line->number);
  }
  return best;
}

// Spots and the styles a house it can reach teaches at this rank are what it saves for;
// upgrades are bought on the way.
int Autopilot::SavingFor(const FarmIndex& seen) const {
  int cheapest = 0;
  auto consider = [&](int price) {
    if (price > GameMaster::money && (cheapest == 0 || price < cheapest)) cheapest = price;
  };
  for (Trigger_Open* spot : seen.All<Trigger_Open>())
    consider(Owed(*spot));  // a spot that waits for a rank is not saved for yet
  WindowManager* windows = WindowManager::_instance;
  if (!windows || !windows->masterPanel) return cheapest;
  for (const Ref<MasterLine>& line : windows->masterPanel->lines)
    if (line && GameMaster::rank >= line->rankToOpen && !GameMaster::unlockMaster.Contains(line->number) &&
        Taught(seen, houses, line->number))
      consider(line->price);
  return cheapest;
}

// While it saves, a purchase may cost a share of what is still missing, so the closer the
// goal the less it spends and the saving always gets there; after a long while without
// spending, a small share of the goal's price (a while's income), as a player treats
// themselves on the way to the big purchase.
bool Autopilot::CanSpend(const FarmIndex& seen, int price) const {
  const int saving = SavingFor(seen);
  if (saving == 0) return true;
  const float missing = static_cast<float>(saving) - static_cast<float>(GameMaster::money);
  if (static_cast<float>(price) <= upgradeShare * missing) return true;
  return sinceSpent >= treatSeconds && static_cast<float>(price) <= treatShare * static_cast<float>(saving);
}

// True while a panel has the autopilot's attention (it taps there or waits on it).
bool Autopilot::UseOpenPanel() {
  WindowManager* windows = WindowManager::_instance;
  if (!windows) return false;
  if (Shown(windows->rankUpPanel)) return UseRankUpPanel();
  rankUpShown = 0.0f;
  if (Shown(windows->masterPanel)) return UseMasterPanel();
  if (Shown(windows->upgradePanel) && UseUpgradePanel()) return true;
  return Shown(windows->upgradeButtonPanel) && UseShopPanel();
}

// The tripled reward when a video is ready; the plain one after waiting a little for it.
bool Autopilot::UseRankUpPanel() {
  Release();
  rankUpShown += Time::deltaTime;
  Node& panel = *WindowManager::_instance->rankUpPanel->node;
  Button* triple = VideoButton(panel);
  if (triple && triple->interactable) {
    Tap(triple);
    return true;
  }
  if (rankUpShown < tripleWaitSeconds) return true;
  Button* claim = ButtonWith(panel, "Close");
  Tap(claim ? claim : panel.GetComponentInChildren<Button>());
  return true;
}

// Learns or equips the chosen style, then closes the panel.
bool Autopilot::UseMasterPanel() {
  Release();
  MasterLine* line = LineOf(StyleToLearn(WindowManager::_instance->masterPanel->master.Get()));
  Button* button = line && line->btnHolder ? line->btnHolder->GetComponentInChildren<Button>() : nullptr;
  if (button && button->interactable) {
    Tap(button);
    return true;
  }
  if (Button* close = ButtonWith(*WindowManager::_instance->masterPanel->node, "Close")) Tap(close);
  return true;
}

// In a panel it buys the best of what this place sells until nothing there is affordable.
// Now and then, before buying, it watches a video for a level it cannot pay for yet (when
// one is ready); then it buys the best of what this place sells until nothing there is
// affordable.
bool Autopilot::UseUpgradePanel() {
  if (goal != Goal::upgrade || !target) return false;
  const auto& lines = WindowManager::_instance->upgradePanel->lines;
  const auto wish = VideoDue() ? BestUpgrade(*sight, target.Get(), true) : std::nullopt;
  if (wish && !wish->shop)
    for (const Ref<UpgradeLine>& line : lines)
      if (line && line->model == wish->model && WatchUpgradeVideo(*line->node)) return true;
  const auto choice = BestUpgrade(*sight, target.Get());
  if (!choice || choice->shop) return false;
  for (const Ref<UpgradeLine>& line : lines)
    if (line && line->model == choice->model && line->buyBtn && GameMaster::money >= line->amount)
      return Tap(line->buyBtn.Get());
  return false;
}

bool Autopilot::UseShopPanel() {
  if (goal != Goal::upgrade || !target) return false;
  UpgradeButtonPanel& panel = *WindowManager::_instance->upgradeButtonPanel;
  if (!panel.current || panel.current->node != target.Get()) return false;
  auto shown = [](const Ref<UpgradeButton>& slot, UpgradeModel model) {
    return slot && slot->node->IsActiveInHierarchy() && slot->model == model;
  };
  const auto wish = VideoDue() ? BestUpgrade(*sight, target.Get(), true) : std::nullopt;
  if (wish && wish->shop)
    for (const Ref<UpgradeButton>& slot : panel.buttons)
      if (shown(slot, wish->model) && WatchUpgradeVideo(*slot->node)) return true;
  const auto choice = BestUpgrade(*sight, target.Get());
  if (!choice || !choice->shop) return false;
  for (const Ref<UpgradeButton>& slot : panel.buttons)
    if (shown(slot, choice->model) && slot->buyBtn && GameMaster::money >= slot->amount) return Tap(slot->buyBtn.Get());
  return false;
}

bool Autopilot::AcceptPowerUp() {
  PowerUpManager* powers = PowerUpManager::_instance;
  if (!powers || !powers->onUIPower || powers->onPower || !powers->powerBtn) return false;
  if (!powers->powerBtn->IsActiveInHierarchy()) return false;
  Button* button = powers->powerBtn->GetComponent<Button>();
  return button && button->interactable && Tap(button);
}

// A finger on the screen comes up first; the tap follows in a later frame. Down and up go
// in together: the input system holds the release to the next frame.
bool Autopilot::Tap(Button* button) {
  tappedNow = false;
  if (!button || !button->interactable || !button->node->IsActiveInHierarchy()) return false;
  if (pressed) {
    Release();
    return true;
  }
  if (tapCooldown > 0.0f) return true;
  auto* rect = button->node->GetComponent<UIRect>();
  if (!rect) return false;
  const glm::vec2 at = rect->ScreenBounds().Center();
  if (at.x < 0.0f || at.y < 0.0f || at.x > static_cast<float>(Screen::width) || at.y > static_cast<float>(Screen::height))
    return false;
  Input::PushGeneratedPointer(PointerAction::down, at.x, at.y);
  Input::PushGeneratedPointer(PointerAction::up, at.x, at.y);
  tapCooldown = tapSeconds;
  tappedNow = true;
  return true;
}
