#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BuyableObject;
class TutorialScript;
class WindowQuestPointer;

// Chooses what the quest pointer points at: the next goal of the player. `rules` lists the
// kinds of goal in the order they are tried; the first that finds something wins, and with
// none the pointer hides. The kinds:
//   "tutorial"      the tutorial's current arrow, while the tutorial runs
//   "fullProducer"  a worker house or idle storage of the current world that is full
//   "bridge"        the spot of `bridge` while it is closed and the player can pay for it
//   "cheapestPad"   the payment spot of the current world that asks for the least
// The choice is made every `refreshSeconds` of game time, not every frame.
class QuestGuide : public Component {
  PEL_COMPONENT(QuestGuide, Component)

  Ref<WindowQuestPointer> pointer;
  Ref<TutorialScript> tutorial;  // may be absent (removed once completed)
  Ref<BuyableObject> bridge;     // the way to the next world, may be absent
  std::vector<std::string> rules;
  float refreshSeconds = 0.5f;

  void Start() override { Refresh(); }
  void Update() override;

  void Refresh();            // chooses the goal now and hands it to the pointer
  Node* ChooseGoal() const;  // null: nothing to point at

  void Reflect(FieldVisitor& v) override;

 private:
  Node* Goal(const std::string& rule) const;
  Node* TutorialGoal() const;
  Node* FullProducer() const;
  Node* BridgeGoal() const;
  Node* CheapestPad() const;

  float timer = 0.0f;
};
