#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/harvest/StoredCorn.h"

class AIMovement;
class Collectibles;
class Collider;
class CornHolderScript;
class WorldText;

// A worker house: about once a second while it has room it sends its idle worker to the
// first plot of `corns` that has a plant; the worker unloads into the house one corn per
// physics step, and the player standing in the house's trigger volume collects the stored
// corn, faster the longer the visit lasts. Stored corn is not saved.
class AIBuilding : public Component {
  PEL_COMPONENT(AIBuilding, Component)
  std::vector<Ref<CornHolderScript>> corns;  // the plots this house works, in priority order
  Ref<AIMovement> AI;                        // the house's worker
  std::vector<Ref<Node>> seeds;              // stored pickups, inactive, under the house; last is the top
  int maxCount = 0;                          // base storage capacity
  Ref<Node> basePos;                         // where the worker unloads; inside the trigger volume
  bool full = false;                         // the worker is full and on its way home
  bool backToBase = false;                   // set and cleared together with `full`
  Ref<WorldText> infoTxt;                    // stored/capacity
  float multiTimer = 0.0f;                   // seconds the player has stood here this visit
  int storeLimit = StoredCorn::defaultLimit;  // stored pieces past it are sold, oldest first

  int GetMaxCount() const;  // maxCount plus 20 per house capacity level
  void SetText();
  void SetAITarget();
  Collectibles* GetCorn();  // the top stored corn, back in the world 4 units above the house
  void AIIsFull();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void Reflect(FieldVisitor& v) override;

 private:
  bool IsOwnWorker(const Collider& other) const;
  void Unload();
  void HandOver();
  float timer = 0.0f;  // towards the next target search
};
