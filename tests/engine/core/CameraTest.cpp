/*
 * Warms one camera's matrices, changes a single setting, then compares what it projects with a
 * second camera built afterwards in the same world pose and with the same lens. The table of
 * changes gives one case per round, each with its own engine. Screen size is global, so a round
 * sets it before anything else and the test puts it back at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"

namespace {

// The camera keeps its matrices between changes: after each kind of change a kept camera must
// project exactly as a camera made afresh with the same settings.
TEST(Camera, KeptMatricesFollowEveryChangeOfPoseLensAndScreen) {
  struct Change {
    const char* what;
    std::function<void(Camera&)> apply;
  };
  const Change changes[] = {
      {"move", [](Camera& c) { c.node->SetPosition({3, 9, -12}); }},
      {"turn", [](Camera& c) { c.node->SetRotation(glm::angleAxis(0.4f, glm::vec3(1, 0, 0))); }},
      {"parent moves", [](Camera& c) { c.node->GetParent()->SetPosition({-5, 0, 2}); }},
      {"parent turns", [](Camera& c) { c.node->GetParent()->SetRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
      {"field of view", [](Camera& c) { c.fieldOfView = 35.0f; }},
      {"near clip", [](Camera& c) { c.nearClip = 2.0f; }},
      {"screen", [](Camera&) { Screen::width = 960, Screen::height = 540; }},
  };
  const glm::vec3 point{1, 2, 20};
  for (const Change& change : changes) {
    Screen::width = 540, Screen::height = 960;
    Engine engine;
    Node* rig = engine.CreateNode("rig");
    Node* node = rig->CreateChild("camera");
    auto* kept = node->AddComponent<Camera>();
    // Both calls come before the change so that there are matrices which could go stale. Without
    // them the first computation would follow the change and match in any case.
    kept->WorldToScreenPoint(point);
    (void)kept->ViewFrustum();
    change.apply(*kept);
    Node* fresh = engine.CreateNode("fresh");
    // The world pose is copied, so a camera with no rig above it stands for rig and camera
    // together.
    fresh->SetPosition(node->Position());
    fresh->SetRotation(node->Rotation());
    auto* made = fresh->AddComponent<Camera>();
    made->fieldOfView = kept->fieldOfView;
    made->nearClip = kept->nearClip;
    const glm::vec3 a = kept->WorldToScreenPoint(point), b = made->WorldToScreenPoint(point);
    EXPECT_LT(glm::length(a - b), 1e-3f) << change.what << ": " << a.x << "," << a.y << " vs " << b.x << "," << b.y;
    EXPECT_EQ(kept->ViewFrustum().SphereVisible(point, 0.0f), made->ViewFrustum().SphereVisible(point, 0.0f)) << change.what;
  }
  Screen::width = 540, Screen::height = 960;
}

}  // namespace
