/*
 * Each update counts the main player's cornTransforms, blanks the label while the grid's budget
 * covers them, and otherwise moves it over the stack and writes the full count.
 */
#include "game/player/StackBadge.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/WorldText.h"
#include "game/player/Grid3D.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(StackBadge);

namespace {

int CarriedCount() {
  GameController* controller = GameController::_instance;
  Node* player = controller ? controller->mainPlayer.Get() : nullptr;
  const PlayerMovement* movement = player ? player->GetComponent<PlayerMovement>() : nullptr;
  return movement ? static_cast<int>(movement->cornTransforms.size()) : 0;
}

}  // namespace

void StackBadge::Update() {
  if (!grid || !label) return;
  const int count = CarriedCount();
  const int layer = grid->LayerSize();
  // A layer size of zero must stop here, since it divides below.
  if (count <= grid->VisibleBudget() || layer <= 0) {
    label->text.clear();
    return;
  }
  const int laidOut = count - grid->HiddenCount(count);
  // Rounds up, so a part-filled top layer counts: 41 laid out in layers of 10 give (41 + 9) / 10 =
  // 5.
  const int layers = (laidOut + layer - 1) / layer;
  const float depth = (grid->sizeY + grid->spaceY) * float(grid->fixColumn - 1) * 0.5f;
  label->node->SetLocalPosition({0.0f, grid->spaceZ * float(layers) + above, depth});
  label->text = std::to_string(count);
}

void StackBadge::Reflect(FieldVisitor& v) {
  v.Field("grid", grid);
  v.Field("label", label);
  v.Field("above", above);
}
