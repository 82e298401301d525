#pragma once
#include "engine/core/Component.h"

// The entrance of the upgrade house: its trigger volume opens the upgrade panel while the
// player stands in it, and closes it when the player walks out.
class UpgradeHouse : public Component {
  PEL_COMPONENT(UpgradeHouse, Component)

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};
