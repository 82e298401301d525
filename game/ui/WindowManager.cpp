#include "game/ui/WindowManager.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UIRect.h"
#include "game/player/CameraScript.h"
#include "game/player/PlayerMovement.h"
#include "game/services/AudioManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/MasterPanel.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/RankUpPanel.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/UpgradePanel.h"

PEL_REGISTER_COMPONENT(WindowManager);

namespace {

float ImageWidth(const Node* imageNode) {
  const Image* image = imageNode ? imageNode->GetComponent<Image>() : nullptr;
  return image ? image->PixelAdjustedRect().size.x : 0.0f;
}

// During a camera flight the player stays still; the flight applies the panel's wish when it lands.
void SetMovement(bool allowed) {
  if (CameraScript::_Instance && CameraScript::_Instance->IsFlying()) {
    CameraScript::_Instance->SetMovementAfterFlight(allowed);
    return;
  }
  if (GameController::_instance) GameController::_instance->allowToMove = allowed;
}

}  // namespace

void WindowManager::Awake() { _instance = this; }

void WindowManager::OnDestroy() {
  // A newer manager may have taken the pointer in its Awake; destroying the older one must not
  // clear it.
  if (_instance == this) _instance = nullptr;
}

// The radius grows with the ring and, less, with the knob, both in screen pixels.
void WindowManager::Start() {
  const float knobWidth = ImageWidth(stick ? stick->node : nullptr);
  const float ringWidth = ImageWidth(joystick && joystick->ChildCount() > 0 ? joystick->GetChild(0) : nullptr);
  const Canvas* canvas = node->GetComponent<Canvas>();
  const float s = canvas ? canvas->scaleFactor : 1.0f;
  // Widths are in canvas units and `s` turns them into pixels. A ring of 300 and a knob of 90 at
  // scale 2 give 300 / 1.5 x 2 = 400 plus 90 / 2.25 x 2 = 80, a travel of 480 pixels.
  joystickSize = ringWidth / 1.5f * s + knobWidth / 1.5f / 1.5f * s;
  FitRingToTravel(knobWidth, s);
}

// The ring is drawn where the knob can go: its edge one knob radius past the travel, so a
// knob pushed to the rim still sits inside it.
void WindowManager::FitRingToTravel(float knobWidth, float canvasScale) {
  Node* ring = joystick && joystick->ChildCount() > 0 ? joystick->GetChild(0) : nullptr;
  UIRect* rect = ring ? ring->GetComponent<UIRect>() : nullptr;
  // A ring stretched by its anchors keeps the size they give it.
  if (!rect || rect->anchorMin != rect->anchorMax || !(canvasScale > 0.0f)) return;
  // Back to canvas units: a travel of 480 pixels at scale 2 and a knob of 90 give 2 x 480 / 2 + 90
  // = 570, which is the travel on both sides plus half a knob on each.
  rect->sizeDelta = glm::vec2(2.0f * joystickSize / canvasScale + knobWidth);
}

float WindowManager::SetJoystick(glm::vec2 startPos, glm::vec2 /*currentPos*/, bool show) {
  if (!joystick) return 0.0f;
  if (!show) {
    joystick->SetActive(false);
    return 0.0f;
  }
  // A press on a button hides the base, but the deflection is still reported.
  joystick->SetActive(!IsPointerOverUIObject());
  // The base is placed first because the offset below is measured from its position.
  joystick->SetPosition(glm::vec3(startPos.x, startPos.y, 0.0f));
  const glm::vec3 p(Input::PointerPosition(), 0.0f);
  const glm::vec3 b = joystick->Position();
  const glm::vec3 offset(p.x - b.x, p.y - b.y, 0.0f);
  const float d = glm::length(offset);
  if (!(joystickSize > 0.0f)) {  // no travel: the knob stays on the base, any push is full
    if (stick) stick->node->SetPosition(b);
    return d > 0.0f ? 1.0f : 0.0f;
  }
  // `joystickSize` is above 0 here, so `offset` has a length and can be normalized.
  if (d >= joystickSize) {
    if (stick) stick->node->SetPosition(b + glm::normalize(offset) * joystickSize);
    return 1.0f;
  }
  if (stick) stick->node->SetPosition(b + offset);
  // A push of 120 pixels out of 480 gives 0.25.
  return d / joystickSize;
}

bool WindowManager::IsPointerOverUIObject() const { return UIRaycaster::IsPointerOverUI(); }

void WindowManager::ShowMasterPanel() {
  if (masterPanel) masterPanel->node->SetActive(true);
  SetMovement(false);
}

void WindowManager::CloseMasterPanel() {
  if (masterPanel) masterPanel->node->SetActive(false);
  Node* player = GameController::_instance ? GameController::_instance->mainPlayer.Get() : nullptr;
  if (PlayerMovement* movement = player ? player->GetComponent<PlayerMovement>() : nullptr) {
    movement->SetMasterMove(GameMaster::masterMove);
  }
  // Called before SetMovement, which asks whether the camera is flying: a flight begun here would
  // then take the permission and apply it on landing.
  if (CameraScript::_Instance) CameraScript::_Instance->DefaultView();
  SetMovement(true);
}

// Activating a panel that is already open would not run its OnEnable again: the new rank's
// reward is added to the open panel instead.
void WindowManager::ShowRankUpPanel() {
  SetMovement(false);
  AudioManager::PlayRankUp();
  if (!rankUpPanel) return;
  if (rankUpPanel->node->IsActiveInHierarchy()) rankUpPanel->AddRank();
  else rankUpPanel->node->SetActive(true);
}

void WindowManager::CloseRankUpPanel() {
  SetMovement(true);
  if (rankUpPanel) rankUpPanel->node->SetActive(false);
  if (GameController::_instance) GameController::_instance->CheckRankBuildings();
}

void WindowManager::ShowUpgradePanel() {
  if (upgradePanel) upgradePanel->node->SetActive(true);
}

void WindowManager::CloseUpgradePanel() {
  if (upgradePanel) upgradePanel->node->SetActive(false);
}

void WindowManager::ShowUpgradeButtonPanel() {
  if (upgradeButtonPanel) upgradeButtonPanel->node->SetActive(true);
}

void WindowManager::CloseUpgradeButtonPanel() {
  if (upgradeButtonPanel) upgradeButtonPanel->node->SetActive(false);
}

void WindowManager::Reflect(FieldVisitor& v) {
  v.Field("moneyTxt", moneyTxt);
  v.Field("cornTxt", cornTxt);
  v.Field("progress", progress);
  v.Field("upgradePanel", upgradePanel);
  v.Field("upgradeButtonPanel", upgradeButtonPanel);
  v.Field("masterPanel", masterPanel);
  v.Field("rankUpPanel", rankUpPanel);
  v.Field("joystick", joystick);
  v.Field("stick", stick);
  // Start computes this again, so a value loaded from the scene lasts only until then.
  v.Field("joystickSize", joystickSize);
}

void WindowManager::ReflectMethods(MethodVisitor& v) {
  v.Method("ShowMasterPanel", this, &WindowManager::ShowMasterPanel);
  v.Method("CloseMasterPanel", this, &WindowManager::CloseMasterPanel);
  v.Method("ShowRankUpPanel", this, &WindowManager::ShowRankUpPanel);
  v.Method("CloseRankUpPanel", this, &WindowManager::CloseRankUpPanel);
  v.Method("ShowUpgradePanel", this, &WindowManager::ShowUpgradePanel);
  v.Method("CloseUpgradePanel", this, &WindowManager::CloseUpgradePanel);
  v.Method("ShowUpgradeButtonPanel", this, &WindowManager::ShowUpgradeButtonPanel);
  v.Method("CloseUpgradeButtonPanel", this, &WindowManager::CloseUpgradeButtonPanel);
}

void WindowManager::ResetStatics() { _instance = nullptr; }
