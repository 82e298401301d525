/*
 * Tests two components that turn a node: one spins it at a steady rate about an axis in its own
 * space, the other keeps it facing the main camera. Directions are checked by rotating unit
 * vectors with the node's rotation, which avoids comparing quaternions that may differ in sign yet
 * mean the same turn. The camera tests must aim the camera at the label after moving it, because a
 * label out of view is not turned.
 */
#include <cmath>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "game/effects/FaceCamera.h"
#include "game/effects/Rotator.h"

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

class SpinTest : public ::testing::Test {
 protected:
  Engine engine;
  Node* node = engine.CreateNode("windmill");
};

TEST_F(SpinTest, RotatorTurnsAboutItsAxisInTheNodesOwnSpace) {
  // Tipped over, the node's own y axis lies along world z; a spin about it keeps it there.
  node->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  // Tipped 90 degrees about x, the own y axis points along world z, so a spin about world y would
  // move it and fail the check below.
  const glm::vec3 ownAxis = node->LocalRotation() * glm::vec3(0, 1, 0);
  auto* rotator = node->AddComponent<Rotator>();
  rotator->speed = 90.0f;
  rotator->axis = {0, 2, 0};  // the length does not matter
  // Four frames of 0.25 s at 90 degrees per second add up to a quarter turn.
  for (int i = 0; i < 4; ++i) engine.Frame(0.25f);
  ExpectNear(node->LocalRotation() * glm::vec3(0, 1, 0), ownAxis);
  // A quarter turn about its own y brings its forward onto what was its right.
  ExpectNear(node->LocalRotation() * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
}

TEST_F(SpinTest, RotatorAngleFollowsSpeedTimesFrameTime) {
  auto* rotator = node->AddComponent<Rotator>();
  rotator->speed = -45.0f;
  rotator->axis = {0, 1, 0};
  for (int i = 0; i < 10; ++i) engine.Frame(0.2f);  // 2 s: -90 degrees
  ExpectNear(node->LocalRotation() * glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0));
}

TEST_F(SpinTest, RotatorWithoutAnAxisLeavesTheNodeAsItIs) {
  auto* rotator = node->AddComponent<Rotator>();
  rotator->speed = 90.0f;
  // The axis keeps its default here. The expected quaternion lists w first, so it is the identity,
  // and the exact comparison also rules out NaN.
  engine.Frame(0.5f);
  EXPECT_EQ(node->LocalRotation(), glm::quat(1, 0, 0, 0));
}

class FaceCameraTest : public SpinTest {
 protected:
  Node* cameraNode = engine.CreateNode("camera");
  // Camera and label differ on all three axes, so the expected direction is not parallel to any of
  // them.
  void SetUp() override {
    cameraNode->AddComponent<Camera>();
    cameraNode->SetPosition({0, 10, -10});
    node->SetPosition({3, 0, 4});
    node->AddComponent<FaceCamera>();
    Aim();
  }
  // Turns the camera toward the label, so the label is in view.
  void Aim() { cameraNode->SetRotation(Mathf::LookRotation(node->Position() - cameraNode->Position(), {0, 1, 0})); }
  glm::vec3 Facing() const { return node->Rotation() * glm::vec3(0, 0, 1); }
};

TEST_F(FaceCameraTest, LooksAtTheMainCameraWithWorldRightAsUp) {
  engine.Frame(0.1f);
  const glm::vec3 toCamera = glm::normalize(cameraNode->Position() - node->Position());
  ExpectNear(node->Rotation() * glm::vec3(0, 0, 1), toCamera);
  const glm::vec3 up = node->Rotation() * glm::vec3(0, 1, 0);
  // The look rotation builds the label's x axis perpendicular to the up hint, so a zero dot
  // product with world right shows which hint was used. The next check fixes its sign.
  EXPECT_NEAR(glm::dot(node->Rotation() * glm::vec3(1, 0, 0), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
  EXPECT_GT(glm::dot(up, glm::vec3(1, 0, 0)), 0.1f) << "the up hint is world right";
}

TEST_F(FaceCameraTest, FollowsTheCameraWhenItMoves) {
  engine.Frame(0.1f);
  cameraNode->SetPosition({-20, 5, 4});
  Aim();
  engine.Frame(0.1f);
  ExpectNear(Facing(), glm::normalize(cameraNode->Position() - node->Position()));
}

TEST_F(FaceCameraTest, ALabelOutOfViewWaitsAndTurnsInTheFrameItComesIntoView) {
  engine.Frame(0.1f);
  const glm::vec3 before = Facing();
  cameraNode->SetPosition({-20, 5, 4});
  // Camera minus node is the reverse of the direction used in Aim, so the label ends up behind the
  // camera.
  cameraNode->SetRotation(Mathf::LookRotation(cameraNode->Position() - node->Position(), {0, 1, 0}));  // away
  engine.Frame(0.1f);
  ExpectNear(Facing(), before);
  // The camera only turns here, and a single frame must be enough for the label to catch up.
  Aim();
  engine.Frame(0.1f);
  ExpectNear(Facing(), glm::normalize(cameraNode->Position() - node->Position()));
}

TEST_F(FaceCameraTest, ALabelTurnedByOthersIsTurnedBackAlthoughNothingMoved) {
  engine.Frame(0.1f);
  const glm::vec3 facing = Facing();
  // Camera and label positions stay the same, so a shortcut that skips the update when neither has
  // moved would fail here.
  node->SetEulerAngles({0, 30, 0});
  engine.Frame(0.1f);
  ExpectNear(Facing(), facing);
}

TEST_F(FaceCameraTest, ACameraStraightAlongWorldRightStillGivesAFiniteTurn) {
  for (const glm::vec3 side : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)}) {
    // The view direction now lies along the up hint. Their cross product is zero, and normalising
    // it without a fallback would give NaN.
    cameraNode->SetPosition(node->Position() + 12.0f * side);
    Aim();
    engine.Frame(0.1f);
    const glm::quat q = node->Rotation();
    ASSERT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w));
    ExpectNear(q * glm::vec3(0, 0, 1), side);
  }
}

TEST_F(FaceCameraTest, WithoutACameraTheLabelKeepsItsTurn) {
  // With its only camera inactive, the label has nothing to face and must keep the 30 degrees set
  // next.
  cameraNode->SetActive(false);
  node->SetEulerAngles({0, 30, 0});
  const glm::quat before = node->Rotation();
  engine.Frame(0.1f);
  EXPECT_LT(glm::length(glm::vec4(node->Rotation().x - before.x, node->Rotation().y - before.y,
                                  node->Rotation().z - before.z, node->Rotation().w - before.w)),
            1e-5f);
}

}  // namespace
