#include "game/effects/ArrowColor.h"

#include "engine/core/MeshRenderer.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tween.h"

PEL_REGISTER_COMPONENT(ArrowColor);

namespace {
constexpr float startPause = 3.0f;   // seconds, every time the row is activated
constexpr float flashTime = 0.35f;   // each way
constexpr float stepTime = 0.04f;    // between one arrow and the next
}  // namespace

void ArrowColor::OnEnable() { StartRoutine(this, "RunLights", RunLights()); }

void ArrowColor::OnDisable() { StopAllRoutines(this); }

void ArrowColor::SwitchOff(MeshRenderer& arrow) {
  Tween::Kill(&arrow);
  arrow.color = offColor;
}

Routine ArrowColor::RunLights() {
  for (Ref<MeshRenderer>& arrow : arrows)
    if (arrow) SwitchOff(*arrow);
  co_await WaitForSeconds(startPause);
  // With no arrows there is nothing to light: the row simply stays dark.
  if (arrows.empty()) co_return;
  size_t i = 0;
  while (true) {
    if (i >= arrows.size()) i = 0;
    if (MeshRenderer* arrow = arrows[i].Get()) {
      SwitchOff(*arrow);
      Tween::Color(arrow, &MeshRenderer::color, onColor, flashTime).SetLoops(2, LoopType::pingPong);
    }
    co_await WaitForSeconds(stepTime);
    ++i;
  }
}
