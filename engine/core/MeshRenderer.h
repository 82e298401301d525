#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Material.h"

// What a node looks like: a procedural mesh by name ("box", "rounded_box", "cylinder",
// "cone", "sphere", "capsule", "plane") in a material or a plain colour.
class MeshRenderer : public Component {
  PEL_COMPONENT(MeshRenderer, Component)
  std::string mesh = "box";
  Ref<Material> material;        // wins over `color` when set
  glm::vec4 color{1.0f};
  bool castShadow = false;       // a soft blob under the object
  bool seeThrough = false;       // a faint silhouette shows where something else hides it

  glm::vec4 EffectiveColor() const { return material ? material->color : color; }

  void Reflect(FieldVisitor& v) override {
    v.Field("mesh", mesh);
    v.Field("material", material);
    v.Field("color", color);
    v.Field("castShadow", castShadow);
    v.Field("seeThrough", seeThrough);
  }
};
