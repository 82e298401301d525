#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Text;

// The rank progress bar of the HUD: a fill scaled horizontally by the filled share, the
// current rank and a "progress/goal" text.
class ProgressBar : public Component {
  PEL_COMPONENT(ProgressBar, Component)

  Ref<Node> bar;             // the fill; its local x scale is the share, pivot at its left end
  Ref<Text> currentLevelTxt;  // the current rank
  Ref<Text> progressTxt;     // progress and goal

  // Glides the fill to currentProgress / endProgress over 1 s and writes both texts.
  void SetBar(int currentProgress, int endProgress, int currentRank);

  void Reflect(FieldVisitor& v) override;
};
