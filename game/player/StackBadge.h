#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Grid3D;
class WorldText;

// The count of what the player carries, floating over the top of the stack once the stack is
// taller than its grid shows (the grid hides the oldest layers past its budget): the block
// stays short enough to keep clear of the interface, and the number says how much is on it.
// The label sits on a node of its own under the grid's node.
class StackBadge : public Component {
  PEL_COMPONENT(StackBadge, Component)
  Ref<Grid3D> grid;       // the player's stack
  Ref<WorldText> label;   // shows the count; empty while everything carried is shown
  float above = 0.8f;     // over the top layer, in the grid's units

  void Update() override;
  void Reflect(FieldVisitor& v) override;
};
