#pragma once
#include "engine/core/Component.h"

// Stacks the active children of its node from the top down, each below the one before with
// `spacing` canvas units between them, starting `padding` below the top. Children keep their
// own anchors and x; they should be anchored at the top of this node. Runs after the frame's
// updates, so rows cloned in this frame are placed before they are drawn.
class VerticalLayoutGroup : public Component {
  PEL_COMPONENT(VerticalLayoutGroup, Component)

  float spacing = 0.0f;  // canvas units between two children
  float padding = 0.0f;  // canvas units above the first child

  void LateUpdate() override;
  void Arrange();  // places the children now

  void Reflect(FieldVisitor& v) override;
};
