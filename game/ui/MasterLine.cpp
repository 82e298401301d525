/*
 * Refreshes one style row and handles its button. Set compares the rank first, then fills the row
 * from GameMaster's money, learnt styles and equipped style. Select pays for an unlearnt style,
 * records it, equips it and saves, then has the panel refresh its rows. A row keeps no copy of
 * that state, so a change to it shows only after the next Set.
 */
#include "game/ui/MasterLine.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/VibrationManager.h"
#include "game/state/AbbrevationUtility.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/MasterPanel.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(MasterLine);

namespace {

void SetActive(Ref<Node>& target, bool active) {
  if (target) target->SetActive(active);
}

void SetText(Ref<Text>& target, const std::string& text) {
  if (target) target->text = text;
}

void Success() {
  if (VibrationManager::_instance) VibrationManager::_instance->Vibrate(TapticModel::success);
}

}  // namespace

// A locked row returns early: its title, description and button keep their old content until a
// later Set finds the rank reached. A rank equal to `rankToOpen` is enough.
void MasterLine::Set() {
  if (GameMaster::rank < rankToOpen) {
    SetActive(rankHolder, true);
    SetActive(openHolder, false);
    SetText(rankTxt, "UNLOCK<br>AT RANK " + std::to_string(rankToOpen));
    return;
  }
  SetActive(rankHolder, false);
  SetActive(openHolder, true);
  SetActive(btnHolder, number != GameMaster::masterMove);
  SetActive(equippedHolder, number == GameMaster::masterMove);
  SetText(titleTxt, title);
  SetButton();
  // Style 2 reads +6%; style 0 has its own text, as the formula would give +0%.
  SetText(descriptionTxt, number != 0 ? "> Increase Power +" + std::to_string(number * 3) + "%"
                                      : "> Your Default Punching Skill!");
}

void MasterLine::SetButton() {
  Button* button = btnHolder ? btnHolder->GetComponent<Button>() : nullptr;
  if (GameMaster::unlockMaster.Contains(number)) {
    if (button) button->interactable = true;
    SetText(learnTxt, "Equipe");
    return;
  }
  // With a price of 500 the button is off at 499 and on at 500.
  if (button) button->interactable = GameMaster::money >= price;
  SetText(learnTxt, "<size=60%>Learn</size><br>$" + AbbrevationUtility::AbbreviateNumber(static_cast<float>(price)));
}

// The button is disabled while the money is short, but the money may have fallen since the
// last refresh: SpendCoin refuses then and nothing changes. SpendCoin's save comes before
// the style is learnt, so the style and the equipped choice are saved once more at once.
void MasterLine::Select() {
  // A learnt style skips the payment branch, so it is neither charged nor added to the list twice.
  if (GameMaster::unlockMaster.Contains(number)) {
    Success();
  } else {
    if (!GameController::_instance || !GameController::_instance->SpendCoin(price)) return;
    Success();
    GameMaster::unlockMaster.push_back(number);
  }
  GameMaster::masterMove = number;
  if (GameMaster::_Instance) GameMaster::_Instance->Save();
  WindowManager* windows = WindowManager::_instance;
  // The whole panel is refreshed, not just this row: the style equipped before has to get its
  // button back.
  if (windows && windows->masterPanel) windows->masterPanel->SetAll();
  Punch();
}

void MasterLine::Punch() {
  // Ends a wobble still running, so that quick presses do not leave two tweens scaling the same
  // node.
  Tween::Kill(node);
  Tween::Scale(node, 0.5f, 1.0f).SetEase(Ease::punch);
}

// SpendCoin refuses a negative price, so such a style could never be learnt.
std::optional<Component::SceneDataProblem> MasterLine::CheckSceneData() {
  if (price < 0) return SceneDataProblem{"price", "a price must be 0 or more, got " + std::to_string(price)};
  return std::nullopt;
}

void MasterLine::Reflect(FieldVisitor& v) {
  v.Field("number", number);
  v.Field("price", price);
  v.Field("rankToOpen", rankToOpen);
  v.Field("title", title);
  v.Field("openHolder", openHolder);
  v.Field("rankHolder", rankHolder);
  v.Field("btnHolder", btnHolder);
  v.Field("equippedHolder", equippedHolder);
  v.Field("rankTxt", rankTxt);
  v.Field("titleTxt", titleTxt);
  v.Field("descriptionTxt", descriptionTxt);
  v.Field("learnTxt", learnTxt);
}

void MasterLine::ReflectMethods(MethodVisitor& v) {
  v.Method("Set", this, &MasterLine::Set);
  v.Method("Select", this, &MasterLine::Select);
  v.Method("Punch", this, &MasterLine::Punch);
}
