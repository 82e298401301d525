#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/UpgradeImages.h"
#include "game/ui/UpgradeModel.h"

class UpgradeLine;

// The window that lists all nine upgrades, one row each, in enumeration order. It opens
// while the player stands in the upgrade house and refreshes every row on each activation.
// Reached as WindowManager::_instance->upgradePanel.
class UpgradePanel : public Component {
  PEL_COMPONENT(UpgradePanel, Component)

  Ref<Node> linePrefab;  // template of one row, with an UpgradeLine
  Ref<Node> holder;      // rows are cloned under it
  UpgradeImages images;  // one icon per upgrade, scene data "images.<field>"
  // The rows, created by the first refresh; row i shows upgrade i. (The operation of the
  // same name below hides the class name inside this class, hence the "::".)
  std::vector<Ref<::UpgradeLine>> lines;

  void OnEnable() override;  // SetAll

  void SetAll();                    // refreshes every row, creating the nine on first use
  void SetLine(::UpgradeLine& line);  // one row from the game state
  int GetModelAmount(UpgradeModel model) const;  // the next level's price, this panel's constants
  void UpgradeLine(UpgradeModel model);  // one level more of `model`, refresh, save
  void WatchRV(UpgradeModel model);      // asks for a video that grants a free level of `model`
  void GetReward();  // the "UpgradeLine" video was watched to the end: a free level of the last request

  UpgradeModel RequestedModel() const { return tmpModel; }

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  // Kept after the panel closes: a reward that arrives later still grants this upgrade.
  UpgradeModel tmpModel = UpgradeModel::punchPower;
  void CreateLines();
};
