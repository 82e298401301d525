/*
 * Fills one slot of the house panel and turns its taps into purchases. The panel sets `model` and
 * calls SetButton, which stores the price in `amount`; a tap then runs BuyLine, which spends that
 * `amount` and hands `model` back to the panel. The panel's refresh calls SetButton again with the
 * next price. Video taps and the house squash are only passed on to the panel.
 */
#include "game/ui/UpgradeButton.h"

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/TapticModel.h"
#include "game/services/VibrationManager.h"
#include "game/state/AbbrevationUtility.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/UpgradeCatalogue.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(UpgradeButton);

namespace {

void SetText(Ref<Text>& target, const std::string& text) {
  if (target) target->text = text;
}

// Looked up on each call instead of being stored. Null without a window manager or a panel, and
// the callers then do nothing.
UpgradeButtonPanel* Panel() {
  WindowManager* windows = WindowManager::_instance;
  return windows ? windows->upgradeButtonPanel.Get() : nullptr;
}

}  // namespace

void UpgradeButton::SetButton(const std::string& img, const std::string& titleText, int price, int level) {
  SetText(levelTxt, "Level " + std::to_string(level));
  if (upgradeImg) upgradeImg->sprite = img;
  SetText(title, titleText);
  // `amount` keeps the exact price, while the label below goes through float and an abbreviation,
  // so the text can be rounder than what is paid.
  amount = price;
  SetText(amountTxt, fmt::format("${}", AbbrevationUtility::AbbreviateNumber(static_cast<float>(amount))));
  if (buyBtn) buyBtn->interactable = GameMaster::money >= amount;
}

// The money may have fallen since the last refresh: SpendCoin refuses then and nothing
// happens. Without a panel to raise the level no money is taken.
void UpgradeButton::BuyLine() {
  UpgradeButtonPanel* panel = Panel();
  if (!panel || !GameController::_instance) return;
  if (UpgradeCatalogue::IsAtHighest(model)) return;  // no money for a level that cannot be had
  // Spending comes before UpgradeLine because the refresh in there overwrites `amount` with the
  // next price. Hit Power at level 3 costs 3 x 90 = 270 here, and once the level is raised the
  // slot holds 360.
  if (!GameController::_instance->SpendCoin(amount)) return;
  if (VibrationManager::_instance) VibrationManager::_instance->Vibrate(TapticModel::success);
  panel->UpgradeLine(model);
  if (levelHolder) {
    // A second purchase can land during the one-second wobble. Killing the old tween and going
    // back to scale 1 makes the new one start from the rest size, not from a half-finished scale.
    Tween::Kill(levelHolder.Get());
    levelHolder->SetLocalScale(glm::vec3(1.0f));
    Tween::Scale(levelHolder.Get(), glm::vec3(1.0f, 0.5f, 1.0f), 1.0f).SetEase(Ease::punch);
  }
  PunchHouse();
}

void UpgradeButton::RVLine() {
  if (UpgradeButtonPanel* panel = Panel()) panel->WatchRV(model);
}

void UpgradeButton::PunchHouse() {
  if (UpgradeButtonPanel* panel = Panel()) panel->PunchHouse();
}

void UpgradeButton::Reflect(FieldVisitor& v) {
  v.Field("model", model);
  v.Field("upgradeImg", upgradeImg);
  v.Field("title", title);
  v.Field("levelTxt", levelTxt);
  v.Field("buyBtn", buyBtn);
  v.Field("amountTxt", amountTxt);
  v.Field("amount", amount);
  v.Field("levelHolder", levelHolder);
}

void UpgradeButton::ReflectMethods(MethodVisitor& v) {
  v.Method("BuyLine", this, &UpgradeButton::BuyLine);
  v.Method("RVLine", this, &UpgradeButton::RVLine);
  v.Method("PunchHouse", this, &UpgradeButton::PunchHouse);
}
