#include "game/ui/QuestGuide.h"

#include <limits>

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/buildings/TutorialScript.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/player/PlayerMovement.h"
#include "game/state/AbbrevationUtility.h"
#include "game/state/FarmIndex.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/QuestBadge.h"
#include "game/ui/WindowQuestPointer.h"

PEL_REGISTER_COMPONENT(QuestGuide);

namespace {

// A spot still waiting for its object: open objects and rank-locked ones hide their spots.
template <class Spot>
bool Waiting(const Spot& spot) {
  // mainBuilding is tested before its price is read; with a price of 0 or less there is nothing to
  // pay.
  return !spot.IsDone() && spot.mainBuilding && spot.mainBuilding->coinToOpen > 0;
}

template <class Spot>
void Cheapest(const FarmIndex& farm, Spot*& best, int& price) {
  for (Spot* spot : farm.All<Spot>()) {
    if (!Waiting(*spot) || spot->mainBuilding->coinToOpen >= price) continue;
    price = spot->mainBuilding->coinToOpen;
    best = spot;
  }
}

size_t CarriedCorn() {
  GameController* controller = GameController::_instance;
  PlayerMovement* player = controller && controller->mainPlayer ? controller->mainPlayer->GetComponent<PlayerMovement>() : nullptr;
  return player ? player->cornTransforms.size() : 0;
}

// The object whose open look `on` is: the tutorial names open looks, not the objects.
const BuyableObject* ObjectAbove(const Ref<Node>& on) {
  for (const Node* n = on ? on->GetParent() : nullptr; n; n = n->GetParent())
    if (auto* object = n->GetComponent<BuyableObject>()) return object;
  return nullptr;
}

}  // namespace

// A panel or a camera flight that holds the player hides the pointer at once, and it comes
// back as soon as the player may walk again.
void QuestGuide::Update() {
  timer += Time::deltaTime;
  const bool free = PlayerFree();
  const bool changed = free != wasFree;
  wasFree = free;
  if (timer < refreshSeconds && !TutorialRuns() && !changed) return;
  timer = 0.0f;
  Refresh();
}

bool QuestGuide::PlayerFree() {
  return !GameController::_instance || GameController::_instance->allowToMove;
}

void QuestGuide::Refresh() {
  const Goal goal = ChooseGoal();
  if (pointer) pointer->SetTartget(goal.node);
  ShowOnBadge(goal);
}

QuestGuide::Goal QuestGuide::ChooseGoal() const {
  if (!PlayerFree()) return {};
  if (TutorialRuns()) return TutorialGoal();
  for (const std::string& rule : rules)
    if (rule != "tutorial")
      if (Goal goal = FromRule(rule); goal.node) return goal;
  return {};
}

bool QuestGuide::TutorialRuns() const {
  if (!tutorial || GameMaster::tutorial || !tutorial->IsActiveAndEnabled()) return false;
  for (const std::string& rule : rules)
    if (rule == "tutorial") return true;
  return false;
}

QuestGuide::Goal QuestGuide::FromRule(const std::string& rule) const {
  if (rule == "fullProducer") return FullProducer();
  if (rule == "bridge") return BridgeGoal();
  if (rule == "cheapestPad") return CheapestPad();
  return {};
}

// The arrow the tutorial shows; while it sends the player to harvest, the middle corn arrow
// (the row's first one stands at its edge, and would count as off screen beside the rest).
QuestGuide::Goal QuestGuide::TutorialGoal() const {
  const TutorialScript& t = *tutorial;
  if (t.sellArrow && t.sellArrow->IsActiveInHierarchy()) return {t.sellArrow.Get(), sellPicture};
  if (t.landArrow && t.landArrow->IsActiveInHierarchy()) return {t.landArrow.Get(), moneyPicture, ObjectAbove(t.groundOn)};
  if (t.buyArrow && t.buyArrow->IsActiveInHierarchy()) return {t.buyArrow.Get(), moneyPicture, ObjectAbove(t.upgradeHouseOn)};
  Node* corn = t.cornArrows.Get();
  if (!corn || !corn->IsActiveInHierarchy()) return {};
  return {corn->ChildCount() > 0 ? corn->GetChild(corn->ChildCount() / 2) : corn, harvestPicture};
}

QuestGuide::Goal QuestGuide::FullProducer() const {
  const FarmIndex* farm = FarmIndex::Current();
  if (!farm) return {};
  for (AIBuilding* house : farm->All<AIBuilding>())
    if (static_cast<int>(house->seeds.size()) >= house->GetMaxCount()) return {house->node, harvestPicture};
  for (IdleCornStorage* storage : farm->All<IdleCornStorage>())
    if (storage->count >= storage->GetMaxCount()) return {storage->node, harvestPicture};
  return {};
}

QuestGuide::Goal QuestGuide::BridgeGoal() const {
  if (!bridge || bridge->coinToOpen <= 0 || GameMaster::money < bridge->coinToOpen) return {};
  return PadGoal(*bridge);
}

// The cheapest waiting spot of either kind; a corn spot wins only when it asks for less.
QuestGuide::Goal QuestGuide::CheapestPad() const {
  const FarmIndex* farm = FarmIndex::Current();
  if (!farm) return {};
  Trigger_Open* money = nullptr;
  Trigger_Open_Corn* corn = nullptr;
  int price = std::numeric_limits<int>::max();
  Cheapest(*farm, money, price);
  Cheapest(*farm, corn, price);
  if (corn) return {corn->node, cornPicture, corn->mainBuilding.Get(), true};
  if (money) return {money->node, moneyPicture, money->mainBuilding.Get(), false};
  return {};
}

QuestGuide::Goal QuestGuide::PadGoal(const BuyableObject& object) const {
  if (auto* spot = object.node->GetComponentInChildren<Trigger_Open>()) return {spot->node, moneyPicture, &object, false};
  if (auto* spot = object.node->GetComponentInChildren<Trigger_Open_Corn>()) return {spot->node, cornPicture, &object, true};
  return {};
}

// Money prices read as everywhere else ("$" and the abbreviation); corn as a plain count
// beside the corn picture.
void QuestGuide::ShowOnBadge(const Goal& goal) const {
  if (!badge) return;
  if (!goal.node) return badge->Set("", "", false);
  if (!goal.object || goal.object->coinToOpen <= 0) return badge->Set(goal.picture, "", false);
  const int price = goal.object->coinToOpen;
  const std::string number = AbbrevationUtility::AbbreviateNumber(static_cast<float>(price));
  const bool affordable = goal.corn ? CarriedCorn() >= static_cast<size_t>(price) : GameMaster::money >= price;
  badge->Set(goal.picture, goal.corn ? number : fmt::format("${}", number), affordable);
}

void QuestGuide::Reflect(FieldVisitor& v) {
  v.Field("pointer", pointer);
  v.Field("badge", badge);
  v.Field("tutorial", tutorial);
  v.Field("bridge", bridge);
  v.Field("rules", rules);
  v.Field("refreshSeconds", refreshSeconds);
  v.Field("harvestPicture", harvestPicture);
  v.Field("sellPicture", sellPicture);
  v.Field("moneyPicture", moneyPicture);
  v.Field("cornPicture", cornPicture);
}
