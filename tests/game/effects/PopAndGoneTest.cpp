/*
 * Follows the scale of a node through its timed life: wait, grow, stay, shrink and, by default,
 * switch off. The component is added to an inactive node, so each test can adjust the timings
 * before SetActive starts the routine. Stay time counts from the start of the pop, so with 0.3, 1
 * and 0.3 s the node is full at 0.3 s, shrinks from 1 s and is gone at 1.3 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/effects/PopAndGone.h"

namespace {

// The hidden size is flat, not zero on every axis: x and y collapse while z stays 1.
const glm::vec3 gone{0, 0, 1};

class PopAndGoneTest : public ::testing::Test {
 protected:
  Engine engine;
  Node* node = engine.CreateNode("toast");
  PopAndGone* pop = nullptr;

  void SetUp() override {
    // A size the pop never produces, so the checks show that the component sets the scale itself.
    node->SetLocalScale(glm::vec3(2.0f));
    node->SetActive(false);
    pop = node->AddComponent<PopAndGone>();
    pop->popTime = 0.3f;
    pop->stayTime = 1.0f;
    pop->goneTime = 0.3f;
  }
  // Runs 0.05 s frames until game time t (since the engine started).
  void RunTo(float t) {
    while (Time::time < t - 0.025f) engine.Frame(0.05f);
  }
};

TEST_F(PopAndGoneTest, GrowsStaysShrinksAndSwitchesOff) {
  EXPECT_TRUE(pop->disableGone) << "switching off is the default";
  node->SetActive(true);
  EXPECT_EQ(node->LocalScale(), gone);
  // Halfway through the growth; the wide bounds hold without fixing the exact easing curve.
  RunTo(0.15f);
  EXPECT_GT(node->LocalScale().x, 0.2f);
  EXPECT_LT(node->LocalScale().x, 0.8f);
  EXPECT_EQ(node->LocalScale().z, 1.0f);
  RunTo(0.35f);
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f)) << "fully grown at 0.3 s";
  RunTo(0.95f);
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f)) << "stays until 1 s from the start of the pop";
  RunTo(1.15f);
  EXPECT_LT(node->LocalScale().x, 1.0f);
  EXPECT_GT(node->LocalScale().x, 0.0f);
  EXPECT_TRUE(node->IsActive());
  RunTo(1.45f);
  EXPECT_FALSE(node->IsActive());
  EXPECT_EQ(node->LocalScale(), gone);
}

TEST_F(PopAndGoneTest, WaitsItsDelayBeforeThePop) {
  // Everything shifts by 0.5 s: full at 0.8 s, shrinking from 1.5 s, off at 1.8 s.
  pop->delayTime = 0.5f;
  node->SetActive(true);
  RunTo(0.45f);
  EXPECT_EQ(node->LocalScale(), gone);
  RunTo(0.95f);
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f));
  RunTo(1.45f);
  EXPECT_TRUE(node->IsActive()) << "the stay starts after the delay";
  RunTo(2.0f);
  EXPECT_FALSE(node->IsActive());
}

TEST_F(PopAndGoneTest, AStayShorterThanThePopShrinksBeforeFullyGrown) {
  pop->popTime = 1.0f;
  // The shrink cuts in at 0.4 s of a 1 s growth, so the widest size should be near 0.4 and never
  // 1.
  pop->stayTime = 0.4f;
  node->SetActive(true);
  float widest = 0.0f;
  // The time limit ends the loop even if the node never switches off.
  while (node->IsActive() && Time::time < 3.0f) {
    engine.Frame(0.05f);
    widest = std::max(widest, node->LocalScale().x);
  }
  EXPECT_GT(widest, 0.3f);
  EXPECT_LT(widest, 0.6f);
  EXPECT_FALSE(node->IsActive());
  EXPECT_EQ(node->LocalScale(), gone);
}

TEST_F(PopAndGoneTest, WithoutDisableGoneItStaysActiveAtZeroSizeUntilActivatedAgain) {
  pop->disableGone = false;
  node->SetActive(true);
  RunTo(3.0f);
  EXPECT_TRUE(node->IsActive());
  EXPECT_EQ(node->LocalScale(), gone);
  node->SetActive(false);
  node->SetActive(true);
  RunTo(3.5f);
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f)) << "pops again on the new activation";
}

TEST_F(PopAndGoneTest, DeactivationEndsTheRoutine) {
  node->SetActive(true);
  RunTo(0.8f);
  // Restarted at 0.8 s, the second play shrinks from 1.8 s and ends at 2.1 s, so 1.6 s finds it
  // full and 2.4 s finds it off.
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_EQ(node->LocalScale(), gone);
  RunTo(1.6f);
  EXPECT_TRUE(node->IsActive()) << "the first play would have switched it off at 1.3 s";
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f));
  RunTo(2.4f);
  EXPECT_FALSE(node->IsActive());
}

}  // namespace
