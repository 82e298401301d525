/*
 * Lets tests check the order of callbacks across components, since all recorders write to one
 * static log. The log outlives engines and tests, so entries stay until Take is called.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// A component that writes each callback it receives, as "label:Callback", to a shared log.
class Recorder : public Component {
  PEL_COMPONENT(Recorder, Component)
  std::string label = "r";
  Ref<Node> target;
  std::vector<Ref<Node>> targets;
  int number = 0;

  static inline std::vector<std::string> log;
  static std::vector<std::string> Take() {
    // Copied before clearing, so each call returns only what was logged since the last.
    auto out = log;
    log.clear();
    return out;
  }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  // Exposes one field of each shape: text, a reference, a list of references and a number.
  void Reflect(FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("target", target);
    v.Field("targets", targets);
    v.Field("number", number);
  }

 private:
  void Note(const char* what) { log.push_back(label + ":" + what); }
};
