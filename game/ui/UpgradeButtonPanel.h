#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/UpgradeImages.h"
#include "game/ui/UpgradeModel.h"

class UpgradeButton;
class UpgradeTrigger;

// The window of an upgrade house: up to three slots, one per upgrade the house offers, priced
// with the house constants and never locked. Each house entrance replaces the offer and the
// current house. Reached as WindowManager::_instance->upgradeButtonPanel.
class UpgradeButtonPanel : public Component {
  PEL_COMPONENT(UpgradeButtonPanel, Component)

  UpgradeImages images;                 // one icon per upgrade, scene data "images.<field>"
  std::vector<Ref<UpgradeButton>> buttons;  // the three slots; any further slot stays hidden
  std::vector<UpgradeModel> models;     // an offer given as a list of its own (not a house's)
  Ref<UpgradeTrigger> current;          // the house the player entered last; kept after leaving

  static constexpr size_t slotCount = 3;

  void OnEnable() override;  // SetAll, still with the previous offer

  // The offer, then SetAll. The current house's own list is read through the house, not
  // copied, so the panel always shows what the house offers now.
  void SetPanel(const std::vector<UpgradeModel>& offer);
  const std::vector<UpgradeModel>& Offer() const;
  void SetAll();  // slot i shows offer entry i; slots past the offer are hidden
  void SetButton(UpgradeButton& btn);              // one slot from the game state
  int GetModelAmount(UpgradeModel model) const;    // the next level's price, house constants
  void UpgradeLine(UpgradeModel model);            // one level more of `model`, refresh, save
  void WatchRV(UpgradeModel model);  // asks for a video that grants a free level of `model`
  void GetReward();   // the "UpgradeLineBtn" video was watched: a free level and a squash
  void PunchHouse();  // squashes the current house

  UpgradeModel RequestedModel() const { return tmpModel; }

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  // Kept after the panel closes: a reward that arrives later still grants this upgrade.
  UpgradeModel tmpModel = UpgradeModel::punchPower;
  bool offerOfCurrent = false;  // the offer is `current`'s own list
};
