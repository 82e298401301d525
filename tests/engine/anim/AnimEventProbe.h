#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Writes every animation event it receives ("Hit", "Step:left") to a shared log.
class AnimEventProbe : public Component {
  PEL_COMPONENT(AnimEventProbe, Component)
  static inline std::vector<std::string> log;
  static std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  // Called for "SwitchState": plays `switchTo` on layer 0, as a handler of a game might.
  std::string switchTo;

  void ReflectMethods(MethodVisitor& v) override {
    for (const char* name : {"A", "B", "C", "Hit", "End", "Start"})
      v.Method(name, [name](const std::string&) { log.push_back(name); });
    v.Method("Step", [](const std::string& arg) { log.push_back("Step:" + arg); });
    v.Method("SwitchState", [this](const std::string&) { Switch(); });
  }

 private:
  void Switch();
};
