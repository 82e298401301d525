/*
 * Runs the same two timing tests over several pop components, each described by a table entry that
 * says how to set it up, what to read and which values to expect. The fixture adds the component
 * to an inactive node, and activation then starts the pop. Two separate tests cover the easing
 * curve and the stopping of tweens that were already running on the node.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/effects/PopMove.h"
#include "game/effects/PopObject.h"
#include "game/effects/PopRotAndScale.h"
#include "engine/tween/Tween.h"

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// One pop: what it animates and the values it runs through with delay 0.2 s, time 0.4 s, linear.
struct PopCase {
  // Becomes the suffix of the generated test name, so it must be unique and hold only letters,
  // digits or underscores.
  std::string name;
  std::function<void(Node*)> add;            // adds and configures the component
  std::function<glm::vec3(const Node*)> read;
  // Values before the delay ends, halfway through the motion and after it.
  glm::vec3 start, middle, end;
};

glm::vec3 Scale(const Node* n) { return n->LocalScale(); }
// The y angle as it runs, unwrapped past 180 so a full spin reads as one.
glm::vec3 Turn(const Node* n) {
  // Turning the forward vector and taking its heading gives the yaw without relying on Euler
  // extraction; atan2 returns it between -180 and 180.
  const glm::vec3 forward = n->LocalRotation() * glm::vec3(0, 0, 1);
  float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  // A turn of 270 reads as -90 and becomes 270 again. The one-degree margin keeps a tiny negative
  // error around 0 from jumping to almost 360.
  if (yaw < -1.0f) yaw += 360.0f;
  return {0, yaw, 0};
}

std::vector<PopCase> Cases() {
  return {
      {"PopMoveSlides",
       [](Node* n) {
         auto* p = n->AddComponent<PopMove>();
         p->startPos = {0, -2, 0};
         p->endPos = {4, 2, 0};
         p->delay = 0.2f;
         p->time = 0.4f;
       },
       [](const Node* n) { return n->LocalPosition(); }, {0, -2, 0}, {2, 0, 0}, {4, 2, 0}},
      {"PopObjectGrows",
       [](Node* n) {
         auto* p = n->AddComponent<PopObject>();
         p->startScale = glm::vec3(0.0f);
         p->endScale = {1, 2, 1};
         p->delay = 0.2f;
         p->time = 0.4f;
       },
       Scale, glm::vec3(0.0f), {0.5f, 1, 0.5f}, {1, 2, 1}},
      {"PopRotAndScaleGrows",
       [](Node* n) {
         auto* p = n->AddComponent<PopRotAndScale>();
         p->startRot = {0, 0, 0};
         p->endRot = {0, 270, 0};
         p->startScale = glm::vec3(0.2f);
         p->endScale = glm::vec3(1.0f);
         p->delay = 0.2f;
         p->time = 0.4f;
       },
       Scale, glm::vec3(0.2f), glm::vec3(0.6f), glm::vec3(1.0f)},
      {"PopRotAndScaleTurnsThroughTheWrittenAngles",  // 0 to 270 the long way, not -90
       [](Node* n) {
         auto* p = n->AddComponent<PopRotAndScale>();
         // The shortest path to 270 would pass through -45, which Turn reads as 315, so a middle
         // of 135 proves that the angles themselves are interpolated.
         p->endRot = {0, 270, 0};
         // Equal scales leave the rotation as the only thing that changes.
         p->startScale = p->endScale = glm::vec3(1.0f);
         p->delay = 0.2f;
         p->time = 0.4f;
       },
       Turn, {0, 0, 0}, {0, 135, 0}, {0, 270, 0}},
  };
}

class PopTweensTest : public ::testing::TestWithParam<PopCase> {
 protected:
  Engine engine;
  Node* node = engine.CreateNode("sign");

  void SetUp() override {
    // Position and scale start at values no case expects, so the start check fails unless
    // activation writes the start value.
    node->SetLocalPosition({9, 9, 9});
    node->SetLocalScale(glm::vec3(5.0f));
    node->SetActive(false);
    GetParam().add(node);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.05f);
  }
};

TEST_P(PopTweensTest, EveryActivationPlaysThePopFromTheStart) {
  const PopCase& c = GetParam();
  // The second play shows that the end state of the first one does not carry over.
  for (int play = 0; play < 2; ++play) {
    SCOPED_TRACE(testing::Message() << "play " << play);
    node->SetActive(true);
    // Read before any frame runs: activation itself must apply the start value.
    ExpectNear(c.read(node), c.start);
    Run(4);  // the delay
    ExpectNear(c.read(node), c.start);
    // At 0.05 s a frame, four frames cover the 0.2 s delay, four more reach the middle of the 0.4
    // s motion, and four more its end. The last four check that the end value holds.
    Run(4);
    ExpectNear(c.read(node), c.middle);
    Run(4);
    ExpectNear(c.read(node), c.end);
    Run(4);
    ExpectNear(c.read(node), c.end);
    node->SetActive(false);
  }
}

TEST_P(PopTweensTest, ReactivatingDuringThePopRestartsIt) {
  const PopCase& c = GetParam();
  node->SetActive(true);
  // Eight frames are the delay plus half the motion, so the pop is interrupted midway.
  Run(8);
  node->SetActive(false);
  node->SetActive(true);
  ExpectNear(c.read(node), c.start);
  Run(8);
  ExpectNear(c.read(node), c.middle);  // the first play was stopped, not left to finish
  Run(4);
  ExpectNear(c.read(node), c.end);
}

INSTANTIATE_TEST_SUITE_P(Pops, PopTweensTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(PopEaseTest, TheEaseShapesThePop) {
  Engine engine;
  Node* node = engine.CreateNode("coin");
  node->SetActive(false);
  auto* pop = node->AddComponent<PopObject>();
  pop->startScale = glm::vec3(0.0f);
  pop->endScale = glm::vec3(1.0f);
  pop->time = 1.0f;
  pop->ease = Ease::outBack;
  node->SetActive(true);
  float peak = 0.0f;
  // 25 frames make 1.25 s, past the 1 s pop, so the last value read is the settled one.
  for (int i = 0; i < 25; ++i) {
    engine.Frame(0.05f);
    peak = std::max(peak, node->LocalScale().x);
  }
  EXPECT_GT(peak, 1.05f) << "back-out overshoots before it settles";
  EXPECT_NEAR(node->LocalScale().x, 1.0f, 1e-4f);
}

TEST(PopEaseTest, ActivationStopsOtherTweensOfTheNode) {
  Engine engine;
  Node* node = engine.CreateNode("badge");
  node->SetActive(false);
  auto* pop = node->AddComponent<PopMove>();
  pop->endPos = {1, 0, 0};
  pop->time = 0.5f;
  // Started while the node is inactive. Had it survived activation, the 20 frames below, 1 s in
  // all, would have brought the scale to 3.
  Tween::Scale(node, glm::vec3(3.0f), 1.0f);
  node->SetActive(true);
  for (int i = 0; i < 20; ++i) engine.Frame(0.05f);
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f));
  EXPECT_NEAR(node->LocalPosition().x, 1.0f, 1e-4f);
}

}  // namespace
