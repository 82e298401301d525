/*
 * Switches components on and off and runs their operations by name. Invoke lets ReflectMethods
 * list the operations to a FindMethod, then calls the match once the listing is over.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  Engine* engine = Engine::Current();
  // Before Awake or under an inactive node only the flag changes; no engine callback runs here.
  if (!engine || !node || !node->IsActiveInHierarchy() || !awoken) return;
  if (value) engine->ActivateComponent(*this);
  else engine->DeactivateComponent(*this);
}

namespace {
class FindMethod final : public MethodVisitor {
 public:
  explicit FindMethod(std::string_view n) : wanted(n) {}
  void Method(const char* name, const Invoker& invoke) override {
    // The first operation registered under a name wins.
    if (!found && wanted == name) found = invoke;
  }
  using MethodVisitor::Method;
  std::string_view wanted;
  Invoker found;
};
}  // namespace

bool Component::Invoke(std::string_view method, const std::string& argument) {
  FindMethod finder(method);
  ReflectMethods(finder);
  if (!finder.found) return false;
  finder.found(argument);
  return true;
}
