#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/buildings/WorkerPunch.h"

class AIBuilding;
class Animator;
class Collectibles;
class Collider;
class CornScript;
class Grid3DLocal;
class Rigidbody;

// A worker: walks to the plant its house gives it, punches every plant in reach when its
// punch animation says so, catches the pickups that fly out and, when full, walks home to
// unload. Speed, carrying capacity and punch power grow with the worker upgrade levels.
// The body carries the tag "AI"; its reach and the catcher `magent` are trigger volumes.
class AIMovement : public Component, public WorkerPunch {
  PEL_COMPONENT(AIMovement, Component)
  PEL_IMPLEMENTS(WorkerPunch)
  std::vector<Ref<CornScript>> corns;     // plants within reach
  std::vector<Ref<Node>> cornTransforms;  // carried pickups, oldest first
  Ref<Grid3DLocal> box;                   // lays the carried corn out on the back
  int power = 20;                         // base punch power
  float speed = 1.0f;                     // base walking speed, units per second
  float tmpSpeed = 1.0f;                  // current smoothed speed
  Ref<Rigidbody> rb;
  Ref<Animator> anim;                     // layer 1 punches; float parameter "Speed"
  Ref<Node> target;                       // a plant or the house's basePos; none while idle
  bool punching = false;                  // at least one plant within reach
  Ref<Node> magent;                       // the pickup catcher, scaled 1.6 while punching, else 0.5
  int maxHolder = 30;                     // base carrying capacity
  Ref<AIBuilding> building;               // the worker's house

  float GetSpeed() const;  // base speed plus 0.02 per speed level
  int GetMax() const;      // base capacity plus the capacity level plus 5
  int GetPower() const;    // base power plus the power level
  bool IsFull() const;

  void SetTarget(Node* _target);  // taken only while the worker has none
  void CollectCorn(Collectibles* _col);
  void SetLayerWeight(int _layer, float _goal);
  void OnHitCorns() override;

  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  void Walk(float dt);
  void EnterReach(CornScript* plant);
  void LeaveReach(CornScript* plant);
  // One entry per overlap of a plant with one of the worker's volumes: reach and catcher
  // both see plants, and a plant stays in reach until the last of them lets it go.
  std::vector<Ref<CornScript>> overlaps;
};
