#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class MeshRenderer;

// Running lights along a row of arrows: after a 3 s pause the arrows flash from offColor to
// onColor and back (0.7 s each) one after the other, a new one every 0.04 s, so a wave runs
// along the row. Arrows are flat meshes on the ground; their renderer's colour is the tint,
// so give them no material (a material's colour would win over the tint).
class ArrowColor : public Component {
  PEL_COMPONENT(ArrowColor, Component)

  std::vector<Ref<MeshRenderer>> arrows;  // in the order the light runs
  glm::vec4 onColor{1.0f};
  glm::vec4 offColor{1.0f};

  void OnEnable() override;
  void OnDisable() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("arrows", arrows);
    v.Field("onColor", onColor);
    v.Field("offColor", offColor);
  }

 private:
  Routine RunLights();
  void SwitchOff(MeshRenderer& arrow);
};
