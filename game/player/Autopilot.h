#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PlayerMovement;

// Plays the game through the same pointer input a person uses: it presses the screen,
// drags toward where it wants to go and lets go when it is there. It walks to the nearest
// unfinished plant (stopping in reach so the punches land, and picking up what falls)
// until it carries `carryGoal` pieces, then into the storage until the stack is empty, and
// again. Whenever it can pay off a payment spot's whole remaining price (money, or carried
// corn at a corn spot) it first walks onto that spot and stands there until it opens. A panel that holds the player is closed by tapping its button. Idle unless
// `requested` (the --autopilot flag) or `alwaysOn` is set.
class Autopilot : public Component {
  PEL_COMPONENT(Autopilot)
  static inline bool requested = false;  // set by the command line before the scene loads

  bool alwaysOn = false;
  int carryGoal = 40;          // pieces to carry before going to sell
  float dragPixels = 90.0f;    // how far the finger is pushed from the press point
  float pickupRadius = 4.0f;   // loose pickups this close are fetched before the next plant
  float rethinkSeconds = 0.25f;  // how often the goal is chosen anew

  void Update() override;
  void Reflect(FieldVisitor& v) override;

  // What it is doing, for dumps and tests.
  enum class Goal { none, plant, pickup, storage, spot };
  Goal CurrentGoal() const { return goal; }

 private:
  void Think(PlayerMovement& player);
  bool ChoosePlant(const glm::vec3& from);
  bool ChoosePickup(const glm::vec3& from);
  bool ChooseStorage();
  bool ChooseSpot(const glm::vec3& from, int carried);
  bool Arrived(PlayerMovement& player) const;
  void Steer(const glm::vec3& from);
  void Release();
  bool TapHoldingPanel();

  Goal goal = Goal::none;
  Ref<Node> target;
  bool selling = false;   // between reaching the carry goal and emptying the stack
  bool pressed = false;
  glm::vec2 pressPoint{0.0f};
  float thinkTimer = 0.0f;
  float tapCooldown = 0.0f;
};
