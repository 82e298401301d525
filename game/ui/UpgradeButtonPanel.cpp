/*
 * Lays the offer of an upgrade house over the slots and carries out level raises, bought or free.
 * A purchase enters through UpgradeLine and a watched video through GetReward, and both raise the
 * level, refill the slots and save. A video takes two steps: WatchRV notes the upgrade in
 * `tmpModel`, and GetReward grants it later. The slots hold no state of their own that counts;
 * each refresh derives them again from the offer and the levels.
 */
#include "game/ui/UpgradeButtonPanel.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/GameMaster.h"
#include "game/ui/UpgradeButton.h"
#include "game/ui/UpgradeCatalogue.h"
#include "game/ui/UpgradeTrigger.h"

PEL_REGISTER_COMPONENT(UpgradeButtonPanel);

void UpgradeButtonPanel::OnEnable() { SetAll(); }

void UpgradeButtonPanel::SetPanel(const std::vector<UpgradeModel>& offer) {
  // Compares addresses, not contents: only the very `models` list of `current` counts as the
  // house's own. So `current` must be set before this call; an equal list held elsewhere is copied
  // into `models` instead.
  offerOfCurrent = current && &offer == &current->models;
  if (!offerOfCurrent) models = offer;
  SetAll();
}

const std::vector<UpgradeModel>& UpgradeButtonPanel::Offer() const {
  // `current` is tested again because the reference may be empty by now; the panel then falls back
  // to its own `models`.
  return offerOfCurrent && current ? current->models : models;
}

void UpgradeButtonPanel::SetAll() {
  const std::vector<UpgradeModel>& offer = Offer();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i]) continue;  // a slot removed from the scene stays a gap
    UpgradeButton& slot = *buttons[i];
    // With an offer of two, slots 0 and 1 are filled and slot 2 is hidden. A fourth offer entry
    // gets no slot, whatever the size of `buttons`.
    if (i >= offer.size() || i >= slotCount) {
      slot.node->SetActive(false);
      continue;
    }
    slot.node->SetActive(true);
    // Must be set before SetButton, which finds the entry, icon and price through the slot's
    // `model`.
    slot.model = offer[i];
    SetButton(slot);
  }
}

void UpgradeButtonPanel::SetButton(UpgradeButton& btn) {
  const UpgradeEntry* entry = UpgradeCatalogue::Find(btn.model);
  // A value outside the catalogue leaves the slot with its earlier texts and price.
  if (!entry) return;
  btn.SetButton(images[entry->model], entry->title, GetModelAmount(btn.model), *entry->level);
}

int UpgradeButtonPanel::GetModelAmount(UpgradeModel model) const { return UpgradeCatalogue::HousePrice(model); }

void UpgradeButtonPanel::UpgradeLine(UpgradeModel model) {
  // The level goes up first, so that SetAll shows the new level and price and the save contains
  // them.
  UpgradeCatalogue::RaiseLevel(model);
  SetAll();
  if (GameMaster::_Instance) GameMaster::_Instance->Save();
}

// With no video ready the ads manager only notes the mode, and nothing else happens.
void UpgradeButtonPanel::WatchRV(UpgradeModel model) {
  tmpModel = model;
  if (AdvertisementManager::_Instance) AdvertisementManager::_Instance->ShowReward("UpgradeLineBtn");
}

// A free level of the upgrade last asked for and the house squash; no vibration and no
// slot wobble.
void UpgradeButtonPanel::GetReward() {
  if (AnalyticsManager::_Instance)
    AnalyticsManager::_Instance->Log_Event_All(UpgradeCatalogue::EventName(tmpModel), "", "");
  UpgradeLine(tmpModel);
  PunchHouse();
}

void UpgradeButtonPanel::PunchHouse() {
  if (!current || !current->house) return;
  Node* house = current->house.Get();
  Tween::Kill(house);
  // Takes scale 1 on each axis as the house's rest size. A house scaled otherwise in the scene
  // would change size at its first squash.
  house->SetLocalScale(glm::vec3(1.0f));
  Tween::Scale(house, glm::vec3(1.0f, 1.0f, 0.6f), 1.0f).SetEase(Ease::punch);
}

void UpgradeButtonPanel::Reflect(FieldVisitor& v) {
  images.Reflect(v, "images");
  v.Field("buttons", buttons);
  v.Field("models", models);
  v.Field("current", current);
}

void UpgradeButtonPanel::ReflectMethods(MethodVisitor& v) {
  v.Method("SetAll", this, &UpgradeButtonPanel::SetAll);
  v.Method("GetReward", this, &UpgradeButtonPanel::GetReward);
  v.Method("PunchHouse", this, &UpgradeButtonPanel::PunchHouse);
}
