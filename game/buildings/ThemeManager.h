#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/Ref.h"

// Applies a world's water look to the one shared water plane: the shallow and foam colours
// of its material. The first theme appears at once; every later one fades over 3 s.
class ThemeManager : public Component {
  PEL_COMPONENT(ThemeManager, Component)

  static inline ThemeManager* _instance = nullptr;  // set on creation

  Ref<Node> water;         // the water plane
  Ref<Material> waterMat;  // its material, with "_DepthGradientShallow" and "_FoamColor"

  static constexpr float fadeSeconds = 3.0f;

  // The material's colours; black and ignored while the material is missing.
  glm::vec4 WaterColor() const;
  void SetWaterColor(const glm::vec4& value);
  glm::vec4 FoamColor() const;
  void SetFoamColor(const glm::vec4& value);

  void SetTheme(glm::vec4 _waterColor, glm::vec4 _foamColor);
  void SetThemeExact(glm::vec4 _waterColor, glm::vec4 _foamColor);
  bool IsStart() const { return start; }  // no theme applied yet

  void Awake() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;
  static void ResetStatics() { _instance = nullptr; }  // tests

 private:
  bool start = true;
};
