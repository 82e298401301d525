#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

// A pressable element. A press that starts on the button (its front-most graphic or one of
// its children's) and ends over it again clicks it. A click runs the operations bound in
// the scene, then the listeners of onClick.
//
// Scene bindings are three parallel lists, one entry per operation, run in order:
//   "onClickTargets":   ["Canvas"]                              nodes
//   "onClickMethods":   ["WindowManager.CloseMasterPanel"]      "Method" or "Type.Method"
//   "onClickArguments": [""]                                    optional, "" when missing
// A method runs on the first component of the target node that offers it by name (see
// Component::ReflectMethods), or only on components of the named type.
class Button : public Component {
  PEL_COMPONENT(Button, Component)
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // tinted by the state; the graphic on this node when unset
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<Ref<Node>> onClickTargets;
  std::vector<std::string> onClickMethods;
  std::vector<std::string> onClickArguments;
  UIEvent onClick;  // listeners added in code; not scene data, not cloned
  // Called after every click of any button (the game's click sound); empty by default.
  static inline std::function<void()> anyClick;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool IsPressed() const;       // a press on it is being held
  glm::vec4 CurrentTint() const;
  // What a completed press does. Refused (false) while not interactable or not active.
  bool Click();

  void Reflect(FieldVisitor& v) override {
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("onClickTargets", onClickTargets);
    v.Field("onClickMethods", onClickMethods);
    v.Field("onClickArguments", onClickArguments);
  }

 private:
  void RunBinding(size_t index);
};
