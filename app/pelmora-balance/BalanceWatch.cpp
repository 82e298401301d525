#include "app/pelmora-balance/BalanceWatch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

#include "engine/core/Engine.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/Buyable_Building.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/harvest/CartScript.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/player/Grid3DLocal.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/MasterLine.h"
#include "game/ui/MasterPanel.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/UpgradeCatalogue.h"
#include "game/ui/WindowManager.h"

namespace {

constexpr double scanSeconds = 2.0;           // new buyables and producers are looked for this often
constexpr double producerCheckSeconds = 0.5;  // the resolution of stalls

// Works on its own copy of the name, so lowering the case leaves the object's name alone.
bool ContainsBridge(std::string name) {
  // The lambda takes an unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.find("bridge") != std::string::npos;
}

std::string KindOf(BuyableObject& object) {
  // Tested before the type, so a ground whose building or node name contains "bridge" counts as a
  // bridge.
  if (ContainsBridge(object.buildingName) || ContainsBridge(object.node->name)) return "bridge";
  if (dynamic_cast<Buyable_Ground*>(&object)) return "land";
  return "building";
}

// A cart has no capacity of its own: it is full once its load fills the grid that shows it.
bool CartFull(const CartScript& cart) {
  // The test for an empty load keeps a cart with nothing in it from counting as full when the
  // budget is 0.
  return cart.box && !cart.cornTransforms.empty() &&
         static_cast<int>(cart.cornTransforms.size()) >= cart.box->VisibleBudget();
}

bool IsFull(Component& component) {
  if (auto* house = dynamic_cast<AIBuilding*>(&component))
    return static_cast<int>(house->seeds.size()) >= house->GetMaxCount();
  if (auto* storage = dynamic_cast<IdleCornStorage*>(&component)) return storage->count >= storage->GetMaxCount();
  if (auto* cart = dynamic_cast<CartScript*>(&component)) return CartFull(*cart);
  return false;
}

std::string ProducerKind(Component& component) {
  if (dynamic_cast<AIBuilding*>(&component)) return "workerHouse";
  if (dynamic_cast<IdleCornStorage*>(&component)) return "idleStorage";
  // Rescan passes only the three producer types, so what is left here is a cart.
  return "cart";
}

// A producer is named after the building it stands in, as the save knows it; a cart, which
// stands in none, after its parking place, as its load is saved.
std::string ProducerName(Component& component) {
  if (auto* cart = dynamic_cast<CartScript*>(&component)) {
    // Uses the first parking position if there is one, otherwise the cart's own node. The cart
    // moves, so a name taken from its current place would depend on when it was first seen.
    const Node* parking = !cart->positions.empty() && cart->positions[0] ? cart->positions[0].Get() : cart->node;
    return BuyableObject::SaveKey("Cart", parking->Position().x, parking->Position().z);
  }
  if (auto* building = component.node->GetComponentInParent<BuyableObject>()) return building->buildingName;
  return component.node->name;
}

// An object never woken (it lies under a part of the world never shown) still has its base
// name; it is named by the key it will have.
std::string SaveKeyOf(const BuyableObject& object) {
  if (GameMaster::buildings.find(object.buildingName) != GameMaster::buildings.end()) return object.buildingName;
  return BuyableObject::SaveKey(object.buildingName, object.node->LocalPosition().x, object.node->LocalPosition().z);
}

const MasterLine* StyleLine(int style) {
  WindowManager* windows = WindowManager::_instance;
  if (!windows || !windows->masterPanel) return nullptr;
  for (const Ref<MasterLine>& line : windows->masterPanel->lines)
    if (line && line->number == style) return line.Get();
  return nullptr;
}

std::string StyleName(int style) {
  const MasterLine* line = StyleLine(style);
  return line && !line->title.empty() ? line->title : "Style_" + std::to_string(style);
}

bool HousePanelShown() {
  WindowManager* windows = WindowManager::_instance;
  return windows && windows->upgradeButtonPanel && windows->upgradeButtonPanel->node->IsActiveInHierarchy();
}

}  // namespace

BalanceWatch::BalanceWatch(unsigned long long seed) {
  report.seed = seed;
  for (int i = 0; i < upgradeModelCount; ++i)
    levels[static_cast<size_t>(i)] = *UpgradeCatalogue::Find(static_cast<UpgradeModel>(i))->level;
  stylesKnown = GameMaster::unlockMaster.size();
  if (GameMaster::tutorial) report.tutorialDone = 0.0;
  lastMoney = GameMaster::money;
}

void BalanceWatch::AfterFrame(double time) {
  if (time >= nextScan || GameController::_instance != sceneController) Rescan(time);
  CountIncome(time);
  WatchBuyables(time);
  WatchUpgrades(time);
  WatchStyles(time);
  if (time >= nextProducerCheck) WatchProducers(time);
  if (report.tutorialDone < 0.0 && GameMaster::tutorial) report.tutorialDone = time;
  if (time + 1e-6 >= nextSample) Sample();
}

SeedReport BalanceWatch::Finish(double time) {
  ListUnbought();
  for (Producer& p : producers)
    if (p.full) report.stalls.push_back({p.name, p.kind, p.since, time - p.since});
  producers.clear();
  std::stable_sort(report.stalls.begin(), report.stalls.end(),
                   [](const BalanceStall& a, const BalanceStall& b) { return a.start < b.start; });
  return report;
}

// Buyables already open when first seen were bought before this run (or cost nothing).
void BalanceWatch::Rescan(double time) {
  nextScan = time + scanSeconds;
  sceneController = GameController::_instance;
  Node& root = Engine::Current()->SceneRoot();
  for (BuyableObject* object : root.GetComponentsInChildren<BuyableObject>(true)) {
    const bool known = std::any_of(buyables.begin(), buyables.end(),
                                   [&](const WatchedBuyable& w) { return w.object == object; });
    // Marking these as open keeps WatchBuyables from reporting them as purchases.
    if (!known) buyables.push_back({object, object->coinToOpen <= 0});
  }
  std::erase_if(buyables, [](const WatchedBuyable& w) { return !w.object; });
  std::vector<Component*> found;
  for (AIBuilding* house : root.GetComponentsInChildren<AIBuilding>()) found.push_back(house);
  for (IdleCornStorage* storage : root.GetComponentsInChildren<IdleCornStorage>()) found.push_back(storage);
  for (CartScript* cart : root.GetComponentsInChildren<CartScript>()) found.push_back(cart);
  for (Component* component : found) {
    const bool known = std::any_of(producers.begin(), producers.end(),
                                   [&](const Producer& p) { return p.component == component; });
    // The name and kind are stored now, so a stall can still be recorded once the component is
    // gone.
    if (!known) producers.push_back({component, ProducerName(*component), ProducerKind(*component)});
  }
}

void BalanceWatch::WatchBuyables(double time) {
  for (WatchedBuyable& w : buyables) {
    if (w.open || !w.object || w.object->coinToOpen > 0) continue;
    w.open = true;
    // The price is the starting cost, because coinToOpen has reached zero by the time the purchase
    // is seen.
    Bought(time, w.object->buildingName, KindOf(*w.object), w.object->startCoinToOpen);
  }
}

// A level paid in the upgrade house costs the house's price, anywhere else the panel's.
void BalanceWatch::WatchUpgrades(double time) {
  for (int i = 0; i < upgradeModelCount; ++i) {
    const UpgradeEntry& entry = *UpgradeCatalogue::Find(static_cast<UpgradeModel>(i));
    int& known = levels[static_cast<size_t>(i)];
    const int base = HousePanelShown() ? entry.houseBase : entry.panelBase;
    // Each level gets its own entry and price: going from 2 to 4 within one frame records two
    // purchases, priced for levels 2 and 3.
    for (; known < *entry.level; ++known) Bought(time, entry.name, "upgrade", UpgradeCatalogue::Price(known, base, entry.step));
    // The loop already catches up on rises; this also follows a level that fell, so that later
    // rises are counted again.
    known = *entry.level;
  }
}

void BalanceWatch::WatchStyles(double time) {
  for (; stylesKnown < GameMaster::unlockMaster.size(); ++stylesKnown) {
    const int style = GameMaster::unlockMaster[stylesKnown];
    const MasterLine* line = StyleLine(style);
    Bought(time, StyleName(style), "style", line ? line->price : 0);
  }
}

// Places by their save keys, then the styles not learnt, by their titles.
void BalanceWatch::ListUnbought() {
  report.unbought.clear();
  for (const WatchedBuyable& w : buyables)
    if (w.object && !w.open && w.object->coinToOpen > 0) report.unbought.push_back(SaveKeyOf(*w.object));
  WindowManager* windows = WindowManager::_instance;
  if (!windows || !windows->masterPanel) return;
  for (const Ref<MasterLine>& line : windows->masterPanel->lines)
    if (line && line->price > 0 && !GameMaster::unlockMaster.Contains(line->number))
      report.unbought.push_back(StyleName(line->number));
}

void BalanceWatch::WatchProducers(double time) {
  nextProducerCheck = time + producerCheckSeconds;
  for (Producer& p : producers) {
    // A producer that is gone or disabled counts as not full, which ends its stall.
    const bool full = p.component && p.component->IsActiveAndEnabled() && IsFull(*p.component);
    // Set only on the change to full, so later checks keep the original start.
    if (full && !p.full) p.since = time;
    if (!full && p.full) report.stalls.push_back({p.name, p.kind, p.since, time - p.since});
    p.full = full;
  }
  // Removed after the loop, so a producer that vanished while full has had its stall recorded
  // first.
  std::erase_if(producers, [](const Producer& p) { return !p.component; });
}

// Money that comes in is income; money that goes out is spending and is not subtracted.
void BalanceWatch::CountIncome(double time) {
  const long long second = static_cast<long long>(std::floor(time));
  for (long long s = currentSecond + 1; s <= second && s <= currentSecond + 60; ++s)
    earnedPerSecond[static_cast<size_t>(s % 60)] = 0;
  currentSecond = std::max(currentSecond, second);
  const long long delta = static_cast<long long>(GameMaster::money) - lastMoney;
  lastMoney = GameMaster::money;
  if (delta <= 0) return;
  earnedPerSecond[static_cast<size_t>(second % 60)] += delta;
  earned += delta;
}

void BalanceWatch::Sample() {
  BalanceSample s;
  s.time = nextSample;
  s.money = GameMaster::money;
  s.rank = GameMaster::rank;
  s.rankProgress = GameMaster::rankProgress;
  s.income = std::accumulate(earnedPerSecond.begin(), earnedPerSecond.end(), 0LL);
  s.earned = earned;
  s.world = GameMaster::world;
  GameController* controller = GameController::_instance;
  if (controller && controller->mainPlayer)
    if (auto* player = controller->mainPlayer->GetComponent<PlayerMovement>())
      s.carried = static_cast<int>(player->cornTransforms.size());
  s.forSale = static_cast<int>(std::count_if(buyables.begin(), buyables.end(), [](const WatchedBuyable& w) {
    return w.object && !w.open && w.object->coinToOpen > 0;
  }));
  report.samples.push_back(s);
  nextSample += sampleSeconds;
}

void BalanceWatch::Bought(double time, std::string name, std::string kind, long long price) {
  report.purchases.push_back({time, std::move(name), std::move(kind), price});
}
