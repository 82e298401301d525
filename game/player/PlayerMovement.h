#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Animator;
class Collider;
class Collectibles;
class CornScript;
class Grid3D;

// The player character's controller. This file's own half (PlayerMovement.cpp) reads the
// floating joystick, walks and turns the character on the ground plane, drives the walk
// animation and slows the character inside wall volumes. The harvest half
// (PlayerMovementHarvest.cpp) punches corn plants and carries the harvested corn.
// One player per scene, reached through GameController::_instance->mainPlayer.
class PlayerMovement : public Component {
  PEL_COMPONENT(PlayerMovement, Component)

  Ref<Node> body;                      // the visible model, turned toward the walking direction
  std::vector<Ref<Collider>> ragdollCols;  // the ragdoll's bone colliders; each bone has a body
  std::vector<Ref<CornScript>> corns;  // plants within reach
  glm::vec3 lastPos{0.0f};             // screen point where the current press began (z 0)
  glm::vec3 lastBodyPos{0.0f};         // world position before the current physics step moved it
  glm::vec3 posToGo{0.0f};             // wanted walking direction: unit length, y 0
  glm::vec3 tmpPosToGo{0.0f};          // smoothed walking direction
  float speed = 1.0f;                  // base walking speed, world units per second
  float tmpSpeed = 1.0f;               // current smoothed speed
  float rotSpeed = 10.0f;              // turn rate factor
  float xPos = 0.0f;                   // pointer offset from the press point, screen pixels
  float zPos = 0.0f;
  float speedPercent = 0.0f;           // joystick deflection in [0, 1]
  Ref<Animator> anim;                  // layer 0: walk blend on "Speed"; layer 1: punches
  bool canWalk = true;                 // the current press has moved far enough to walk
  std::vector<Ref<Node>> boxing;       // the fists
  int basePower = 20;                  // base punch power
  std::vector<Ref<Node>> cornTransforms;  // the carried corn pickups, oldest first
  Ref<Grid3D> box;                     // the layout grid of the carried stack
  float speedChecker = 0.0f;           // the speed being eased down inside a wall volume
  bool startOverUI = false;            // the current press began over the interface
  bool isOnPower = false;              // the punch power-up is active

  // Walking (PlayerMovement.cpp).
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  float GetSpeed() const;  // full speed: base speed plus the speed upgrade, at most 12
  void SetLayerWeight(int _layer, float _toSize);
  void Moving();
  bool IsPointerOverUIObject() const;
  void Ragdolled();

  // Punching and carried corn (PlayerMovementHarvest.cpp): the operations of the harvest
  // half are declared in this block. OnTriggerEnter above handles "wall" volumes and hands
  // every other volume to the harvest half; OnTriggerExit and Start belong to it.
  // --- harvest half begins ---
  void Start() override;  // rebuilds the carried stack from the saved counts, applies the style
  void OnTriggerExit(Collider& other) override;
  int GetPower() const;             // punch power: upgrade level, punch style, power-up
  void PunchPower(bool _power);     // the punch power-up on or off, shown on the fists
  void OnHitCorns(int _divide);     // one blow on every plant in reach, power / _divide each
  void CollectCorn(Collectibles* _col, bool _add);  // onto the stack; `_add` counts it
  void SetCornCount(bool _add);     // the corn text, swelling (grew) or shrinking
  Node* GetCorn();                  // takes the top pickup off the stack; null when empty
  void AddToDic(int _num);
  void RemoveFromDic(int _num);
  void SetMasterMove(int _num);     // plays punch style `_num` on layer 1 and equips it
  void PunchLayerStep();            // third step of Update: punch layer in or out
  void PunchPowerShortcut();        // development key Z: toggles the punch power-up
  void OnHarvestTriggerEnter(Collider& other);  // "corn" and "collectible" volumes
  // --- harvest half ends ---

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  void HandleRelease();
  void HandlePress();
  void HandleHold();
};
