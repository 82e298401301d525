/*
 * Writes the two water colours straight into the shared material, which is also where the current
 * colours are read from. No copy is kept here, so a fade starts from whatever the material shows
 * at that moment. SetTheme chooses between a jump and a fade by the start flag, while
 * SetThemeExact skips that choice.
 */
#include "game/buildings/ThemeManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

PEL_REGISTER_COMPONENT(ThemeManager);

namespace {
const char* const shallowProperty = "_DepthGradientShallow";
const char* const foamProperty = "_FoamColor";
}  // namespace

void ThemeManager::Awake() {
  _instance = this;
  if (!waterMat) Debug::LogWarning("ThemeManager: no water material (waterMat); themes change nothing");
}

void ThemeManager::OnDestroy() {
  // A newer instance may already have taken the slot, and its pointer must survive the end of this
  // one.
  if (_instance == this) _instance = nullptr;
}

glm::vec4 ThemeManager::WaterColor() const { return waterMat ? waterMat->GetColor(shallowProperty) : glm::vec4(0.0f); }

void ThemeManager::SetWaterColor(const glm::vec4& value) {
  if (waterMat) waterMat->SetColor(shallowProperty, value);
}

glm::vec4 ThemeManager::FoamColor() const { return waterMat ? waterMat->GetColor(foamProperty) : glm::vec4(0.0f); }

void ThemeManager::SetFoamColor(const glm::vec4& value) {
  if (waterMat) waterMat->SetColor(foamProperty, value);
}

// A new theme during a fade stops it and fades on from the colours reached so far.
void ThemeManager::SetTheme(glm::vec4 _waterColor, glm::vec4 _foamColor) {
  if (start) {
    SetWaterColor(_waterColor);
    SetFoamColor(_foamColor);
  } else {
    // Both fades are owned by this component, so one call stops them both. Otherwise an old fade
    // and a new one would write the same colour in the same frames.
    Tween::Kill(this);
    Tween::Color(this, &ThemeManager::WaterColor, &ThemeManager::SetWaterColor, _waterColor, fadeSeconds)
        .SetEase(Ease::linear);
    Tween::Color(this, &ThemeManager::FoamColor, &ThemeManager::SetFoamColor, _foamColor, fadeSeconds)
        .SetEase(Ease::linear);
  }
  start = false;
}

// The start flag is left as it was, so a first SetTheme after this call still applies at once.
void ThemeManager::SetThemeExact(glm::vec4 _waterColor, glm::vec4 _foamColor) {
  SetWaterColor(_waterColor);
  SetFoamColor(_foamColor);
}

void ThemeManager::Reflect(FieldVisitor& v) {
  v.Field("water", water);
  v.Field("waterMat", waterMat);
}
