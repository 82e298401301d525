/*
 * Runs a visit to the house from the player's entry: the panel is bound to this house and shown,
 * then the camera and the player go to their marks. Each part is skipped when its singleton or
 * mark is absent, so a partly set up house still does the rest. The figure starts on the house's
 * own style and changes through PlayStyle.
 */
#include "game/buildings/MasterHouse.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/player/CameraScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/ui/MasterPanel.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(MasterHouse);

void MasterHouse::Start() { PlayStyle(number); }

// With styles {2, 5}, 2 passes and 3 does not; an empty list passes any number.
bool MasterHouse::Teaches(int style) const {
  return styles.empty() || std::find(styles.begin(), styles.end(), style) != styles.end();
}

void MasterHouse::PlayStyle(int style) {
  if (anim) anim->Play(std::to_string(style));
}

// The panel learns its house before it opens, so its first refresh already drives this
// figure.
void MasterHouse::OnTriggerEnter(Collider& other) {
  if (!other.node->CompareTag("Player")) return;
  if (WindowManager* windows = WindowManager::_instance) {
    if (windows->masterPanel) windows->masterPanel->master = this;
    windows->ShowMasterPanel();
  }
  if (CameraScript::_Instance && camPos) {
    CameraScript::_Instance->CustomPosition(camPos->Position(), camPos->EulerAngles(), camZoom, nullptr);
    if (viewFrom > 0.0f) CameraScript::_Instance->ViewFrom(viewFrom);
  }
  Node* player = GameController::_instance ? GameController::_instance->mainPlayer.Get() : nullptr;
  if (!player || !playerPos) return;
  player->SetPosition(playerPos->Position());
  // The turn goes to the body alone; the player's own node gets just a position here.
  PlayerMovement* movement = player->GetComponent<PlayerMovement>();
  if (movement && movement->body) movement->body->SetEulerAngles(playerPos->EulerAngles());
}

void MasterHouse::Reflect(FieldVisitor& v) {
  v.Field("anim", anim);
  v.Field("number", number);
  v.Field("playerPos", playerPos);
  v.Field("camPos", camPos);
  v.Field("camZoom", camZoom);
  v.Field("viewFrom", viewFrom);
  v.Field("styles", styles);
}
