#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BuyableObject;
class QuestBadge;
class TutorialScript;
class WindowQuestPointer;

// Chooses what the quest pointer points at: the next goal of the player. `rules` lists the
// kinds of goal in the order they are tried; the first that finds something wins, and with
// none the pointer hides. The kinds:
//   "tutorial"      the tutorial's current arrow, while the tutorial runs
//   "fullProducer"  a worker house or idle storage of the current world that is full
//   "bridge"        the spot of `bridge` while it is closed and the player can pay for it
//   "cheapestPad"   the payment spot of the current world that asks for the least
// While the tutorial runs it alone is the goal, followed every frame, so the pointer and the
// tutorial's arrows never point at two things. Otherwise the choice is made every
// `refreshSeconds` of game time, not every frame. The badge beside the pointer shows the
// goal's picture and price. While a panel or a camera flight holds the player there is no goal.
class QuestGuide : public Component {
  PEL_COMPONENT(QuestGuide, Component)

  struct Goal {
    Node* node = nullptr;          // null: nothing to point at
    std::string picture;           // a sprite name
    const BuyableObject* object = nullptr;  // what is bought there, if anything
    bool corn = false;             // paid with carried corn instead of money
  };

  Ref<WindowQuestPointer> pointer;
  Ref<QuestBadge> badge;         // may be absent
  Ref<TutorialScript> tutorial;  // may be absent (removed once completed)
  Ref<BuyableObject> bridge;     // the way to the next world, may be absent
  std::vector<std::string> rules;
  float refreshSeconds = 0.5f;
  std::string harvestPicture = "icon_corn";  // harvest, and a full producer to empty
  std::string sellPicture = "icon_cash";
  std::string moneyPicture = "icon_cash";    // something bought with money
  std::string cornPicture = "icon_corn";     // something bought with corn

  void Start() override { Refresh(); }
  void Update() override;

  void Refresh();           // chooses the goal now and hands it to the pointer
  Goal ChooseGoal() const;  // a null node: nothing to point at

  void Reflect(FieldVisitor& v) override;

 private:
  static bool PlayerFree();
  bool TutorialRuns() const;
  Goal FromRule(const std::string& rule) const;
  Goal TutorialGoal() const;
  Goal FullProducer() const;
  Goal BridgeGoal() const;
  Goal CheapestPad() const;
  Goal PadGoal(const BuyableObject& object) const;
  void ShowOnBadge(const Goal& goal) const;

  float timer = 0.0f;
  bool wasFree = true;
};
