/*
 * Leads a new player through the first purchases by choosing one hint per frame from the money,
 * the carried corn and which bought objects are active. Update makes the choice, SetArrow turns it
 * into visible arrows and a pointer, and Complete ends the guide. No step counter is kept, so the
 * hint can move back, for instance to harvesting after a sale that brought too little. The removed
 * flag stops work between the request to destroy the node and its end.
 */
#include "game/buildings/TutorialScript.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/buildings/Trigger_Open.h"
#include "game/player/PlayerMovement.h"
#include "game/state/FarmIndex.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(TutorialScript);

namespace {
// Tests the whole hierarchy, so a node switched on under a hidden parent still counts as off.
bool IsOn(const Ref<Node>& n) { return n && n->IsActiveInHierarchy(); }
void SetShown(const Ref<Node>& n, bool shown) {
  if (n) n->SetActive(shown);
}
}  // namespace

void TutorialScript::Start() {
  if (GameMaster::tutorial) {
    // Destroy leaves the node in place until the frame's end, so without this flag Update could
    // still run and hide the pins.
    removed = true;
    Destroy(node);
    return;
  }
  GameController* controller = GameController::_instance;
  if (controller && controller->mainPlayer) player = controller->mainPlayer->GetComponent<PlayerMovement>();
  ShowMarkers(false);
}

void TutorialScript::Update() {
  if (removed) return;
  // The order of the tests sets the priority. With 120 money the land is shown however little corn
  // is carried; with 30 money, 49 corn means harvest and 50 means sell. A house without the land
  // falls through to these same tests.
  const bool ground = IsOn(groundOn);
  const bool house = IsOn(upgradeHouseOn);
  if (ground && !house) SetArrow(false, false, false, true);
  else if (ground && house) Complete();
  else if (GameMaster::money >= moneyForLand) SetArrow(false, false, true, false);
  else if (CarriedCorn() < cornToSell) SetArrow(true, false, false, false);
  else SetArrow(false, true, false, false);
  // Complete has just shown the pins again, so hiding them after it would undo that.
  if (!removed) ShowPins(false);
}

void TutorialScript::SetArrow(bool _corns, bool _sell, bool _land, bool _buy) {
  SetShown(cornArrows, _corns);
  SetShown(sellArrow, _sell);
  SetShown(landArrow, _land);
  SetShown(buyArrow, _buy);
  SetShown(sellTrail, _sell);
  if (_corns) {
    // Harvesting has no single target, so the pointer is hidden and the arrows over the plants do
    // the work.
    SetShown(goToGuide, false);
  } else {
    SetShown(goToGuide, true);
    const Ref<Node>& target = _sell ? sellArrow : _land ? landArrow : buyArrow;
    if (_sell || _land || _buy) FaceDirection(target.Get());
  }
  // The holder follows even while the pointer is hidden, so it reappears at the player's place.
  if (goToGuideHolder && player) goToGuideHolder->SetPosition(player->node->Position());
}

// Looks at the target, then keeps only the turn about the vertical axis so the pointer lies flat.
void TutorialScript::FaceDirection(Node* _pos) {
  if (!goToGuide || !_pos) return;
  goToGuide->LookAt(_pos->Position());
  goToGuide->SetEulerAngles(glm::vec3(0.0f, goToGuide->EulerAngles().y, 0.0f));
}

// Gives back what the guide held hidden before the node goes. The flag must be set before Save, or
// the file would still call the tutorial unfinished; without a GameMaster it lasts only in memory.
void TutorialScript::Complete() {
  ShowMarkers(true);
  ShowPins(true);
  SetShown(sellTrail, true);
  GameMaster::tutorial = true;
  if (GameMaster::_Instance) GameMaster::_Instance->Save();
  else Debug::LogWarning("TutorialScript: no GameMaster to save the finished tutorial");
  removed = true;
  Destroy(node);
}

void TutorialScript::ShowMarkers(bool show) {
  for (const Ref<Buyable_Ground>& land : lands)
    if (land && land->open) land->open->SetActive(show);
}

// A spot shows its pin again as the player steps off it, so they are hidden every frame.
void TutorialScript::ShowPins(bool show) {
  const FarmIndex* farm = FarmIndex::Current();
  if (!farm) return;
  // Pins already in the wanted state are left alone. Showing passes over opened spots, which need
  // no pin, while hiding covers them too.
  for (Trigger_Open* spot : farm->All<Trigger_Open>())
    if (spot->arrow && spot->arrow->IsActive() != show && (!show || !spot->IsDone())) spot->arrow->SetActive(show);
}

// Without a player the count is 0, which leads to the harvest hint while money is short.
size_t TutorialScript::CarriedCorn() const { return player ? player->cornTransforms.size() : 0; }

void TutorialScript::Reflect(FieldVisitor& v) {
  v.Field("cornArrows", cornArrows);
  v.Field("sellArrow", sellArrow);
  v.Field("landArrow", landArrow);
  v.Field("buyArrow", buyArrow);
  v.Field("lands", lands);
  v.Field("upgradeHouseOn", upgradeHouseOn);
  v.Field("groundOn", groundOn);
  v.Field("goToGuideHolder", goToGuideHolder);
  v.Field("goToGuide", goToGuide);
  v.Field("sellTrail", sellTrail);
}
