#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

class WorldText;

// A short-lived floating text ("+1", "$12") that rises and pops above the player, then
// switches itself off, which frees it in the effect manager's pool.
class MoneyParticle : public Component {
  PEL_COMPONENT(MoneyParticle, Component)
  Ref<WorldText> txt;  // the label
  Ref<Node> holder;    // carries the label and rises

  // Shows `_txt` and restarts the rise, the pop and the hide routine: the text is shown
  // for 0.5 s of scaled time after the last call.
  void Set(const std::string& _txt);

  void Reflect(FieldVisitor& v) override;

 private:
  Routine TextHide();
};
