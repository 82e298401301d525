#include "game/ui/ProgressBar.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

PEL_REGISTER_COMPONENT(ProgressBar);

void ProgressBar::SetBar(int currentProgress, int endProgress, int currentRank) {
  if (bar) {
    // A second call in quick succession runs on from wherever the first one got to.
    Tween::Kill(bar.Get());
    // A goal of 0 or less is reached already: a full bar rather than a division by zero.
    const float share = endProgress > 0 ? static_cast<float>(currentProgress) / static_cast<float>(endProgress) : 1.0f;
    Tween::Scale(bar.Get(), glm::vec3(share, 1.0f, 1.0f), 1.0f).SetEase(Ease::inOutBack);
  }
  if (currentLevelTxt) currentLevelTxt->text = std::to_string(currentRank);
  if (progressTxt) progressTxt->text = std::to_string(currentProgress) + "/" + std::to_string(endProgress);
}

void ProgressBar::Reflect(FieldVisitor& v) {
  v.Field("bar", bar);
  v.Field("currentLevelTxt", currentLevelTxt);
  v.Field("progressTxt", progressTxt);
}
