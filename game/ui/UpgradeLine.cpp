/*
 * Shows one upgrade as a row of the upgrade panel and passes its taps on. The panel sets `model`
 * and calls SetLine, which either shows the lock or fills the row and stores its price. BuyLine
 * spends that stored price and gives `model` to the panel, which raises the level and calls
 * SetLine again. RVLine takes the same way to the panel without touching money.
 */
#include "game/ui/UpgradeLine.h"

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/AbbrevationUtility.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/UpgradeCatalogue.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(UpgradeLine);

namespace {

void SetActive(Ref<Node>& target, bool active) {
  if (target) target->SetActive(active);
}

void SetText(Ref<Text>& target, const std::string& text) {
  if (target) target->text = text;
}

// Fetched anew for each tap; null when the window manager or its panel is absent, which turns the
// tap into nothing.
UpgradePanel* Panel() {
  WindowManager* windows = WindowManager::_instance;
  return windows ? windows->upgradePanel.Get() : nullptr;
}

}  // namespace

void UpgradeLine::SetLine(bool isLock, const std::string& img, const std::string& titleText, const std::string& desc,
                          int price, int level) {
  // Returns before the texts and the price are written, so the arguments after `isLock` have no
  // effect on a locked row. Both branches set both holders, which keeps exactly one of them
  // showing.
  if (isLock) {
    SetActive(unlockHolder, false);
    SetActive(lockHolder, true);
    return;
  }
  SetText(levelTxt, "Level " + std::to_string(level));
  SetActive(unlockHolder, true);
  SetActive(lockHolder, false);
  if (upgradeImg) upgradeImg->sprite = img;
  SetText(title, titleText);
  SetText(description, desc);
  amount = price;
  SetText(amountTxt, fmt::format("${}", AbbrevationUtility::AbbreviateNumber(static_cast<float>(amount))));
  // Having exactly the price is enough: 600 money enables a price of 600. The test runs only when
  // the row is refreshed, not when the money changes.
  if (buyBtn) buyBtn->interactable = GameMaster::money >= amount;
}

// The button is disabled while the money is short, but the money may have fallen since the
// last refresh: SpendCoin refuses then and nothing changes. Without a panel to raise the
// level no money is taken.
void UpgradeLine::BuyLine() {
  UpgradePanel* panel = Panel();
  if (!panel || !GameController::_instance) return;
  if (UpgradeCatalogue::IsAtHighest(model)) return;  // no money for a level that cannot be had
  // Pays the price the player saw, so it must run before the panel's refresh replaces `amount`.
  // Speed at level 2 costs 2 x 300 = 600, and after the raise the row holds 900.
  if (!GameController::_instance->SpendCoin(amount)) return;
  // Refreshes the other rows too, since the money just spent may have put their prices out of
  // reach.
  panel->UpgradeLine(model);
}

// No level changes here: the panel only remembers `model` and asks for the video, and the raise
// follows when the reward arrives.
void UpgradeLine::RVLine() {
  if (UpgradePanel* panel = Panel()) panel->WatchRV(model);
}

void UpgradeLine::Reflect(FieldVisitor& v) {
  v.Field("model", model);
  v.Field("upgradeImg", upgradeImg);
  v.Field("title", title);
  v.Field("levelTxt", levelTxt);
  v.Field("description", description);
  v.Field("buyBtn", buyBtn);
  v.Field("amountTxt", amountTxt);
  v.Field("amount", amount);
  v.Field("unlockHolder", unlockHolder);
  v.Field("lockHolder", lockHolder);
}

void UpgradeLine::ReflectMethods(MethodVisitor& v) {
  v.Method("BuyLine", this, &UpgradeLine::BuyLine);
  v.Method("RVLine", this, &UpgradeLine::RVLine);
}
