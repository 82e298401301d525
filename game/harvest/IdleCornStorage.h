#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/harvest/StoredCorn.h"

class Collectibles;
class WorldText;

// A building that makes corn by itself, one piece per production interval, up to its
// capacity. Stored pieces wait hidden under `holder`; while the player stands in the trigger
// volume they go onto the player's stack, faster the longer the player stays. Stored corn is
// not saved. The two idle-corn upgrade levels raise the capacity and shorten the interval.
class IdleCornStorage : public Component {
  PEL_COMPONENT(IdleCornStorage, Component)

  std::vector<Ref<Node>> corns;  // stored pieces, inactive, under holder; the last is the top
  Ref<Node> holder;              // parent of the stored pieces
  int maxCount = 100;            // base capacity
  int count = 0;                 // kept equal to corns.size()
  float timer = 0.0f;            // seconds since the last piece was made
  float speedTimer = 0.2f;       // base production interval, seconds
  int cornNumber = 0;            // the corn kind made
  Ref<WorldText> infoTxt;        // "stored/capacity"
  float multiTimer = 0.0f;       // seconds since anything last entered the volume
  int storeLimit = StoredCorn::defaultLimit;  // pieces kept past it are sold, oldest first

  int GetMaxCount() const;      // maxCount + 20 per capacity level
  float GetSpeedTimer() const;  // seconds per piece; 0.01 when the level takes it to 0 or below
  Collectibles* GetCorn();      // takes the top stored piece out, active; null when empty

  void Start() override;   // the first active storage unlocks its upgrades, saved
  void Update() override;  // production
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;  // hands corn to the player

  void Reflect(FieldVisitor& v) override;

 private:
  void Produce();
  void HandOver(float dt);
  void ShowCount();
};
