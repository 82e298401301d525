#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

class Plain : public Component {
  PEL_COMPONENT(Plain, Component)
};

// Hears enables and disables only; switching off the node "Trigger" switches off "Other" from
// inside the hook, as a collider's ended overlaps do through their callbacks.
class Listener : public EngineSystem {
 public:
  std::vector<std::string> heard;
  Node* other = nullptr;
  void OnComponentEnabled(Component& c) override { heard.push_back("on " + c.node->name); }
  void OnComponentDisabled(Component& c) override {
    heard.push_back("off " + c.node->name);
    if (c.node->name == "Trigger" && other) other->SetActive(false);
  }
};

// Overrides nothing: the engine stops calling it after the first time.
class Deaf : public EngineSystem {};

// Systems that leave a hook as it is drop out of it, one inside another included, and every
// system that hears a hook still hears every call of it, in order.
TEST(SystemHooks, SystemsThatOverrideAHookHearEveryCallOfItNestedOrNot) {
  Engine engine;
  auto& first = static_cast<Listener&>(engine.AddSystem(std::make_unique<Listener>()));
  engine.AddSystem(std::make_unique<Deaf>());
  auto& second = static_cast<Listener&>(engine.AddSystem(std::make_unique<Listener>()));
  Node* trigger = engine.CreateNode("Trigger");
  Node* other = engine.CreateNode("Other");
  first.other = other;
  trigger->AddComponent<Plain>();
  other->AddComponent<Plain>();
  trigger->SetActive(false);  // switches Other off from inside the first listener's hook
  other->SetActive(true);
  Node* late = engine.CreateNode("Late");
  late->AddComponent<Plain>();
  engine.Destroy(late);
  engine.FlushDestroys();
  // The second listener hears Other go off inside the first one's call, before it hears Trigger.
  const std::vector<std::string> firstHeard{"on Trigger", "on Other", "off Trigger", "off Other", "on Other",
                                            "on Late", "off Late"};
  const std::vector<std::string> secondHeard{"on Trigger", "on Other", "off Other", "off Trigger", "on Other",
                                             "on Late", "off Late"};
  EXPECT_EQ(first.heard, firstHeard);
  EXPECT_EQ(second.heard, secondHeard);
}

}  // namespace
