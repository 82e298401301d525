/*
 * Runs a button's click and tints its graphic by state. While enabled, the button names itself as
 * the graphic's tintSource, and the graphic asks back for CurrentTint when its draw colour is
 * wanted. Click runs the scene bindings in order, then onClick, then the shared anyClick hook.
 */
#include "engine/ui/Button.h"

#include "engine/core/Debug.h"
#include "engine/core/Node.h"
#include "engine/ui/UISystem.h"

PEL_REGISTER_COMPONENT(Button);

void Button::Awake() {
  // A mismatch is only logged; bindings that do have a method still run. Missing arguments are
  // passed as empty strings.
  if (onClickMethods.size() != onClickTargets.size() || onClickArguments.size() > onClickTargets.size())
    Debug::LogError("Button '" + node->Path() + "': " + std::to_string(onClickTargets.size()) + " click targets, " +
                    std::to_string(onClickMethods.size()) + " methods and " +
                    std::to_string(onClickArguments.size()) +
                    " arguments; every target needs one method (and at most one argument)");
}

void Button::OnEnable() {
  if (!targetGraphic) targetGraphic = node->GetComponent<Graphic>();
  if (Graphic* g = targetGraphic.Get()) g->tintSource = this;
}

void Button::OnDisable() {
  // Another button may have claimed the graphic since, and its claim must stay.
  if (Graphic* g = targetGraphic.Get(); g && g->tintSource == this) g->tintSource = nullptr;
}

bool Button::IsPressed() const {
  const UISystem* ui = UISystem::Get();
  return ui && ui->PressedButton() == this;
}

glm::vec4 Button::CurrentTint() const {
  if (!interactable) return disabledColor;
  return IsPressed() ? pressedColor : normalColor;
}

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (size_t i = 0; i < onClickTargets.size(); ++i) RunBinding(i);
  onClick.Invoke();
  if (anyClick) anyClick();
  return true;
}

void Button::RunBinding(size_t index) {
  if (index >= onClickMethods.size()) return;  // reported on Awake
  const std::string& method = onClickMethods[index];
  const std::string argument = index < onClickArguments.size() ? onClickArguments[index] : std::string();
  Node* target = onClickTargets[index].Get();
  if (!target) {
    Debug::LogWarning("Button '" + node->Path() + "': the target of '" + method + "' is gone");
    return;
  }
  // Splits at the last dot: "WindowManager.CloseMasterPanel" gives the type "WindowManager" and
  // the name "CloseMasterPanel". Without a dot the type is empty and components of every type are
  // tried.
  const size_t dot = method.rfind('.');
  const std::string type = dot == std::string::npos ? "" : method.substr(0, dot);
  const std::string name = dot == std::string::npos ? method : method.substr(dot + 1);
  // The list may change while an operation runs (it can add components); walk by index.
  for (size_t i = 0; i < target->Components().size(); ++i) {
    Component* c = target->Components()[i].get();
    // When Invoke returns false the walk goes on to the next component.
    if ((type.empty() || type == c->TypeName()) && c->Invoke(name, argument)) return;
  }
  Debug::LogWarning("Button '" + node->Path() + "': '" + target->Path() + "' has no operation '" + method + "'");
}
