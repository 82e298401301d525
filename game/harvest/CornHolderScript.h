#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CornScript;

// A corn plot: grows one plant after another of its corn kind. When a plant is harvested
// completely the plot shows a ruined stalk for 30 s and then grows the next one, removing
// the pickups that still lie under it.
class CornHolderScript : public Component {
  PEL_COMPONENT(CornHolderScript, Component)
  Ref<Node> cornPrefab;          // the plant template (CornScript)
  int cornNumber = 0;            // corn kind of every plant grown here
  Ref<CornScript> currentCorn;   // the standing plant; absent while waiting to regrow
  Ref<Node> cornHolder;          // parent of the plant and of the pickups knocked off it
  Ref<Node> ruinedHolder;        // shown only while waiting
  std::vector<Ref<Node>> corns;  // pickups knocked off this plot's plants
  // A building (PayableBuilding) that every plant grown here pays down when it completes;
  // a field linked this way builds it by being harvested.
  Ref<Component> building;

  static constexpr float regrowSeconds = 30.0f;

  void Set();         // grows a new plant
  void ClearCorns();  // removes the pickups still lying on the plot
  void DestroyCorn();  // the plant completed: start the wait

  void Start() override;
  void Update() override;
  void Reflect(FieldVisitor& v) override;

  bool IsWaiting() const { return destroy; }

 private:
  bool destroy = false;
  float timer = 0.0f;
  bool first = false;
};
