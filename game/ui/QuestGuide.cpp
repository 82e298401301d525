/*
 * Polls the game state for the player's next goal and hands the node found, or null, to the
 * pointer. Update waits out the interval, Refresh asks ChooseGoal, and that tries the rule names
 * in turn through Goal. The finders only read state, so no choice is remembered and the pointer
 * may jump to another goal at any refresh.
 */
#include "game/ui/QuestGuide.h"

#include <limits>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/buildings/TutorialScript.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/state/FarmIndex.h"
#include "game/state/GameMaster.h"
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

// best and price carry over from call to call, so two spot types compete for one minimum. The
// strict comparison keeps the earlier of equals: with 300, 120 and then 120, the first 120 stays.
template <class Spot>
void Cheapest(const FarmIndex& farm, Node*& best, int& price) {
  for (Spot* spot : farm.All<Spot>()) {
    if (!Waiting(*spot) || spot->mainBuilding->coinToOpen >= price) continue;
    price = spot->mainBuilding->coinToOpen;
    best = spot->node;
  }
}

Node* SpotOf(const BuyableObject& object) {
  if (auto* spot = object.node->GetComponentInChildren<Trigger_Open>()) return spot->node;
  if (auto* spot = object.node->GetComponentInChildren<Trigger_Open_Corn>()) return spot->node;
  return nullptr;
}

}  // namespace

void QuestGuide::Update() {
  timer += Time::deltaTime;
  if (timer < refreshSeconds) return;
  // The overshoot is dropped, so two choices lie at least refreshSeconds apart.
  timer = 0.0f;
  Refresh();
}

void QuestGuide::Refresh() {
  if (pointer) pointer->SetTartget(ChooseGoal());
}

Node* QuestGuide::ChooseGoal() const {
  for (const std::string& rule : rules)
    if (Node* goal = Goal(rule)) return goal;
  return nullptr;
}

Node* QuestGuide::Goal(const std::string& rule) const {
  if (rule == "tutorial") return TutorialGoal();
  if (rule == "fullProducer") return FullProducer();
  if (rule == "bridge") return BridgeGoal();
  if (rule == "cheapestPad") return CheapestPad();
  // An unknown name finds nothing, and the next rule is tried.
  return nullptr;
}

// The arrow the tutorial shows; while it sends the player to harvest, the first corn arrow.
Node* QuestGuide::TutorialGoal() const {
  if (!tutorial || GameMaster::tutorial || !tutorial->IsActiveAndEnabled()) return nullptr;
  for (const Ref<Node>& arrow : {tutorial->sellArrow, tutorial->landArrow, tutorial->buyArrow})
    if (arrow && arrow->IsActiveInHierarchy()) return arrow.Get();
  Node* corn = tutorial->cornArrows.Get();
  if (!corn || !corn->IsActiveInHierarchy()) return nullptr;
  // Without children the cornArrows node itself serves as the goal.
  return corn->ChildCount() > 0 ? corn->GetChild(0) : corn;
}

Node* QuestGuide::FullProducer() const {
  const FarmIndex* farm = FarmIndex::Current();
  if (!farm) return nullptr;
  // Houses come before storages, and the first full one found wins, not the fullest.
  for (AIBuilding* house : farm->All<AIBuilding>())
    if (static_cast<int>(house->seeds.size()) >= house->GetMaxCount()) return house->node;
  for (IdleCornStorage* storage : farm->All<IdleCornStorage>())
    if (storage->count >= storage->GetMaxCount()) return storage->node;
  return nullptr;
}

Node* QuestGuide::BridgeGoal() const {
  if (!bridge || bridge->coinToOpen <= 0 || GameMaster::money < bridge->coinToOpen) return nullptr;
  return SpotOf(*bridge);
}

Node* QuestGuide::CheapestPad() const {
  const FarmIndex* farm = FarmIndex::Current();
  if (!farm) return nullptr;
  Node* best = nullptr;
  int price = std::numeric_limits<int>::max();
  Cheapest<Trigger_Open>(*farm, best, price);
  Cheapest<Trigger_Open_Corn>(*farm, best, price);
  return best;
}

void QuestGuide::Reflect(FieldVisitor& v) {
  v.Field("pointer", pointer);
  v.Field("tutorial", tutorial);
  v.Field("bridge", bridge);
  v.Field("rules", rules);
  v.Field("refreshSeconds", refreshSeconds);
}
