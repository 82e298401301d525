/*
 * Checks the sine-driven decorations against values worked out by hand: position, rotation and
 * scale each follow start + amplitude * sin(speed * time), per axis, and the first two can use the
 * absolute sine instead. The motions depend on game time and not on the number of frames, so the
 * fixture can jump straight to a chosen moment with one long frame. Speeds are fractions of π, so
 * that the sines land on known values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/effects/HeartBit.h"
#include "game/effects/SineMovement.h"
#include "game/effects/SineRotate.h"
#include "game/effects/SineScale.h"

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float r = 0.70710678f;  // sin(π/4)
// Needed for the z axis at 3.5 s, where the speed of π/4 gives an angle of 7π/8.
constexpr float q = 0.38268343f;  // sin(7π/8)

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// The angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // keeps rounding from pushing acos outside its domain and returning NaN.
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

struct Sample {
  float t;            // game time of the frame
  glm::vec3 plain;    // expected value with signed sines
  glm::vec3 bounced;  // expected value with absolute sines
};

// Speeds of a quarter, a half and an eighth turn per second put the sines on exact values.
const glm::vec3 speeds{pi / 2, pi, pi / 4};

// At 3.5 s the angles are 7π/4, 7π/2 and 7π/8, with sines -r, -1 and q. Signed, that gives x = 1 -
// 2r, y = 2 - 0.5 = 1.5 and z = 3 + 4q; the absolute sines turn x into 1 + 2r and y into 2.5. The
// sample at 5 s is the one where z goes negative, with sin(5π/4) = -r.
const std::vector<Sample>& PositionSamples() {
  // startPos (1, 2, 3) and amplitudes (2, 0.5, 4)
  static const std::vector<Sample> samples = {
      {1.0f, {3, 2, 3 + 4 * r}, {3, 2, 3 + 4 * r}},
      {3.0f, {-1, 2, 3 + 4 * r}, {3, 2, 3 + 4 * r}},
      {5.0f, {3, 2, 3 - 4 * r}, {3, 2, 3 + 4 * r}},
      {3.5f, {1 - 2 * r, 1.5f, 3 + 4 * q}, {1 + 2 * r, 2.5f, 3 + 4 * q}},
  };
  return samples;
}

class SineMotionTest : public ::testing::Test {
 protected:
  Engine engine;
  Node* node = engine.CreateNode("decoration");

  // One frame that lands exactly on game time t.
  void FrameAt(float t) { engine.Frame(t - Time::time); }
};

// The fields are set after the component joins an active node, so a frame has to run before the
// position means anything.
SineMovement* AddBob(Node* n, bool isABS) {
  auto* bob = n->AddComponent<SineMovement>();
  bob->startPos = {1, 2, 3};
  bob->posAxis = {2, 0.5f, 4};
  bob->posSpeed = speeds;
  bob->isABS = isABS;
  return bob;
}

TEST_F(SineMotionTest, SineMovementFollowsItsFormulaSignedAndBounced) {
  AddBob(node, false);
  Node* bouncing = engine.CreateNode("bouncing");
  AddBob(bouncing, true);
  for (const Sample& s : PositionSamples()) {
    FrameAt(s.t);
    SCOPED_TRACE(testing::Message() << "t=" << s.t);
    ExpectNear(node->LocalPosition(), s.plain);
    ExpectNear(bouncing->LocalPosition(), s.bounced);
  }
}

TEST_F(SineMotionTest, BouncingMovementStaysOnOneSideOfTheStart) {
  node->SetLocalPosition({9, 9, 9});  // the scene's start point replaces the node's own
  auto* bob = node->AddComponent<SineMovement>();
  bob->startPos = {0, 1, 0};
  bob->posAxis = {0, 0.5f, 0};
  bob->posSpeed = {0, 2, 0};
  bob->isABS = true;
  float lowest = 10.0f, highest = -10.0f;
  // 200 frames are about 3.3 s. At speed 2 the absolute sine repeats every π/2 s, so the run
  // covers two full bounces and comes close to both 1 and 1.5.
  for (int i = 0; i < 200; ++i) {
    engine.Frame(1.0f / 60.0f);
    lowest = std::min(lowest, node->LocalPosition().y);
    highest = std::max(highest, node->LocalPosition().y);
    ASSERT_EQ(node->LocalPosition().x, 0.0f);
  }
  EXPECT_GE(lowest, 1.0f);
  EXPECT_LT(lowest, 1.01f);
  EXPECT_LE(highest, 1.5f);
  EXPECT_GT(highest, 1.49f);
}

// Built independently of the engine's Euler convention: pitch about x, then yaw 90 about y.
glm::quat YawThenPitch(float pitch) {
  // The right-hand factor applies first, so the pitch acts in the node's own frame before the yaw
  // turns it.
  return glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
}

TEST_F(SineMotionTest, SineRotateSwingsTheLocalAnglesSignedAndBounced) {
  struct Case {
    float t;
    float pitch;         // expected x angle with signed sines
    float bouncedPitch;  // with absolute sines
  };
  // startRot (0, 90, 0), amplitude 30 degrees about x at a quarter turn per second.
  const std::vector<Case> cases = {{1.0f, 30, 30}, {2.0f, 0, 0}, {3.0f, -30, 30}, {3.5f, -30 * r, 30 * r}};
  Node* bouncing = engine.CreateNode("bouncing");
  for (Node* n : {node, bouncing}) {
    auto* sway = n->AddComponent<SineRotate>();
    sway->startRot = {0, 90, 0};
    sway->rotAxis = {30, 0, 0};
    sway->rotSpeed = {pi / 2, 0, 0};
    // Only the second node uses absolute sines; everything else about the two is equal.
    sway->abs = n == bouncing;
  }
  for (const Case& c : cases) {
    FrameAt(c.t);
    SCOPED_TRACE(testing::Message() << "t=" << c.t);
    EXPECT_LT(AngleBetween(node->LocalRotation(), YawThenPitch(c.pitch)), 0.01f);
    EXPECT_LT(AngleBetween(bouncing->LocalRotation(), YawThenPitch(c.bouncedPitch)), 0.01f);
  }
}

TEST_F(SineMotionTest, SineScaleBreathesAroundItsStartSize) {
  auto* breathe = node->AddComponent<SineScale>();
  breathe->startSize = {1, 2, 1};
  breathe->size = {0.5f, 1, 0.25f};
  breathe->speed = speeds;
  FrameAt(1.0f);
  // The sines at 1 s are 1, 0 and r, giving 1 + 0.5, 2 + 0 and 1 + 0.25r.
  ExpectNear(node->LocalScale(), {1.5f, 2, 1 + 0.25f * r});
  FrameAt(3.5f);
  // At 3.5 s the y sine is -1, so the height drops from 2 to 1.
  ExpectNear(node->LocalScale(), {1 - 0.5f * r, 1, 1 + 0.25f * q});
}

TEST_F(SineMotionTest, SineScaleWithZeroAmplitudesHoldsTheStartSize) {
  // A scale of 7 shows that the component overwrites the node's size even when its amplitudes are
  // zero.
  node->SetLocalScale(glm::vec3(7.0f));
  auto* breathe = node->AddComponent<SineScale>();
  breathe->speed = {3, 5, 7};
  for (float t : {0.3f, 1.7f, 4.2f}) {
    FrameAt(t);
    EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f)) << "the default start size, at t=" << t;
  }
}

TEST_F(SineMotionTest, HeartBitPulsesBetweenNinetyAndHundredTenPercentEveryPiSeconds) {
  auto* heart = node->AddComponent<HeartBit>();
  heart->startScale = {2, 1, 3};
  // The factors fit 1 + 0.1 * sin(2t): at 3π/4 the sine is -1, which gives 0.9, and adding π to t
  // repeats the cycle.
  const std::vector<std::pair<float, float>> factors = {
      {pi / 4, 1.1f}, {pi / 2, 1.0f}, {3 * pi / 4, 0.9f}, {pi + pi / 4, 1.1f}, {pi / 12, 1.05f}};
  for (const auto& [t, factor] : factors) {
    FrameAt(t);
    SCOPED_TRACE(testing::Message() << "t=" << t);
    ExpectNear(node->LocalScale(), glm::vec3(2, 1, 3) * factor);
  }
}

TEST_F(SineMotionTest, PausedTimeHoldsEveryMotion) {
  auto* bob = node->AddComponent<SineMovement>();
  bob->posAxis = {0, 1, 0};
  bob->posSpeed = {0, 1, 0};
  FrameAt(0.5f);
  const glm::vec3 held = node->LocalPosition();
  // With the scale at 0, ten frames of 0.1 s must add no game time, so the position has to match
  // exactly.
  Time::timeScale = 0.0f;
  for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
  // timeScale is static and would carry over into later tests, so it is restored here.
  Time::timeScale = 1.0f;
  EXPECT_EQ(node->LocalPosition(), held);
}

}  // namespace
