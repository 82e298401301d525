/*
 * Shows a movement hint with a swaying hand and removes it for good once the player is farther
 * than `distance` from where Start found him.
 */
#include "game/ui/DragHint.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/UIRect.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(DragHint);

namespace {
Node* Player() {
  GameController* controller = GameController::_instance;
  return controller ? controller->mainPlayer.Get() : nullptr;
}
}  // namespace

void DragHint::Start() {
  if (GameMaster::tutorial || !Player()) return Dismiss();
  from = Player()->Position();
  if (hand) handAt = hand->AnchoredPosition();
  if (hint) hint->SetActive(true);
}

void DragHint::Update() {
  if (gone) return;
  Node* player = Player();
  // Measured in a straight line from the start, so circling within the default 1.5 units keeps the
  // hint up.
  if (!player || glm::distance(player->Position(), from) > distance) return Dismiss();
  clock += Time::deltaTime;
  // The sine starts at 0, so the hand sets off from its scene position without a jump.
  if (hand) hand->SetAnchoredPosition(handAt + swing * std::sin(clock * speed));
}

void DragHint::Dismiss() {
  gone = true;
  if (hint) hint->SetActive(false);
}

void DragHint::Reflect(FieldVisitor& v) {
  v.Field("hint", hint);
  v.Field("hand", hand);
  v.Field("swing", swing);
  v.Field("speed", speed);
  v.Field("distance", distance);
}
