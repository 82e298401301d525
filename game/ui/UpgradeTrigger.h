#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/UpgradeModel.h"

// The entrance of an upgrade house that sells a few upgrades of its own: while the player
// stands in its trigger volume the upgrade house panel shows this house's offer, and a
// purchase squashes `house`.
class UpgradeTrigger : public Component {
  PEL_COMPONENT(UpgradeTrigger, Component)

  Ref<Node> house;                    // the building model that squashes after a purchase
  std::vector<UpgradeModel> models;   // the offer, in display order; three are shown at most

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void Reflect(FieldVisitor& v) override;
};
