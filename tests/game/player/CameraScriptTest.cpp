/*
 * Builds a camera rig of three nested nodes on top of the HUD fixture, steps the engine and checks
 * where the root, the angle node and the zoom node end up. Each test calls BuildRig and runs one
 * frame before it looks at the rig or asks for a move. Flights and panels share
 * controller->allowToMove, so several tests overlap the two and check who gives movement back. The
 * timed tests stop just before or just after a moment when something changes, so a changed
 * duration breaks them.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "tests/game/ui/HudFixture.h"

namespace {

class CameraScriptTest : public HudFixture {
 protected:
  // The camera's place is split over nested nodes: rig stands at the target, rot carries the
  // angles and zoom the distance, as a negative local z.
  Node* rig = nullptr;
  Node* rot = nullptr;
  Node* zoom = nullptr;
  Node* player = nullptr;
  CameraScript* cameraScript = nullptr;
  UIRect* menuTop = nullptr;
  UIRect* bottom = nullptr;
  CanvasScaler* scaler = nullptr;

  // SetUp does not call this, so a test can set the screen size before the script exists.
  void BuildRig() {
    player = engine.CreateNode("Player");
    // Off the origin, so a rig that never followed would still be at zero and fail the position
    // checks.
    player->SetPosition({5.0f, 0.0f, 7.0f});
    controller->mainPlayer = player;
    rig = engine.CreateNode("Rig");
    rot = rig->CreateChild("rot");
    rot->SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
    zoom = rot->CreateChild("zoom");
    zoom->SetLocalPosition({0.0f, 0.0f, -61.0f});
    cameraScript = rig->AddComponent<CameraScript>();
    cameraScript->rot = rot;
    cameraScript->zoom = zoom;
    cameraScript->target = player;
    menuTop = windows->node->CreateChild("Top")->AddComponent<UIRect>();
    bottom = windows->node->CreateChild("Bottom")->AddComponent<UIRect>();
    cameraScript->menuTop = menuTop;
    cameraScript->bottom = bottom;
    scaler = windows->node->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080.0f, 1920.0f};
    cameraScript->canvases.push_back(scaler);
  }

  // The screen size is static and outlives the fixture, so it is put back or an aspect case would
  // leak into the next test.
  void TearDown() override {
    Screen::width = 540;
    Screen::height = 960;
    HudFixture::TearDown();
  }
};

struct AspectCase {
  const char* name;
  int width, height;
  bool tall, wide;
};

// CameraScriptTest already brings the test base class, so only the parameter interface is added
// here.
class AspectTest : public CameraScriptTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(AspectTest, AdaptsTheCameraDistanceAndTheBarsToTheScreen) {
  const AspectCase c = GetParam();
  Screen::width = c.width;
  Screen::height = c.height;
  BuildRig();
  engine.Frame(1.0f / 60.0f);
  // Exact comparison after a single frame: the distance is set at once, not glided to. DefaultZoom
  // must agree, because later views return to it.
  EXPECT_EQ(zoom->LocalPosition().z, c.tall ? -74.0f : -61.0f);
  EXPECT_EQ(cameraScript->DefaultZoom().z, c.tall ? -74.0f : -61.0f);
  // On a tall screen both bars move 50 units inward, the top one down and the bottom one up.
  EXPECT_EQ(menuTop->AnchoredPosition(), c.tall ? glm::vec2(0.0f, -50.0f) : glm::vec2(0.0f));
  EXPECT_EQ(bottom->AnchoredPosition(), c.tall ? glm::vec2(0.0f, 50.0f) : glm::vec2(0.0f));
  EXPECT_EQ(scaler->referenceResolution, c.wide ? glm::vec2(1080.0f, 600.0f) : glm::vec2(1080.0f, 1920.0f));
}

// The trailing numbers are width over height times 1000, so 1080 by 2340 gives 461. The boundary
// cases expect no change: the tall layout no longer applies at 531.25, and the wide one does not
// yet apply at 593.75.
INSTANTIATE_TEST_SUITE_P(Screens, AspectTest,
                         ::testing::Values(AspectCase{"Tall", 1080, 2340, true, false},          // 461
                                           AspectCase{"Phone", 1080, 1920, false, false},        // 562
                                           AspectCase{"TallBoundary", 1088, 2048, false, false},  // 531.25
                                           AspectCase{"WideBoundary", 1140, 1920, false, false},  // 593.75
                                           AspectCase{"Tablet", 768, 1024, false, true}),        // 750
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraScriptTest, TheRootFollowsItsTargetAfterEveryUpdate) {
  BuildRig();
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(rig->Position(), player->Position());
  player->SetPosition({-3.0f, 0.0f, 40.0f});
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(rig->Position(), player->Position());
}

// The flight: 0.3 s wait, 1 s there, 3 s after it began the glide back, 1 s later the player
// moves again and the rig follows it: 4.3 s in all.
TEST_F(CameraScriptTest, FliesToAPointAndBackHoldingThePlayerForFourPointThreeSeconds) {
  BuildRig();
  engine.Frame(1.0f / 60.0f);
  const glm::vec3 building{30.0f, 0.0f, 60.0f};
  cameraScript->GoToPosAndBack(building, {40.0f, 0.0f, 0.0f}, -70.0f);
  EXPECT_FALSE(controller->allowToMove);
  Run(0.25f);
  EXPECT_EQ(rig->Position(), player->Position()) << "nothing moves in the first 0.3 s";
  // 1.35 s in all, just past the arrival at 0.3 + 1 = 1.3 s.
  Run(1.1f);
  EXPECT_NEAR(glm::distance(rig->Position(), building), 0.0f, 1e-3f);
  EXPECT_NEAR(zoom->LocalPosition().z, -70.0f, 1e-3f);
  // Moved while the camera is away, so the last checks pass only if the rig ends at the player's
  // new place and not where the flight began.
  player->SetPosition({8.0f, 0.0f, 9.0f});
  Run(2.9f);  // 4.25 s
  EXPECT_FALSE(controller->allowToMove);
  EXPECT_FALSE(cameraScript->target);
  Run(0.1f);  // 4.35 s
  EXPECT_TRUE(controller->allowToMove);
  EXPECT_EQ(cameraScript->target.Get(), player);
  EXPECT_NEAR(glm::distance(rig->Position(), player->Position()), 0.0f, 1e-3f);
  EXPECT_NEAR(zoom->LocalPosition().z, -61.0f, 1e-3f);
  EXPECT_NEAR(rot->LocalEulerAngles().x, 40.0f, 1e-2f);
}

// The flights start at 0 s and 2 s and last 4.3 s each, so they end at 4.3 s and 6.3 s. The checks
// fall at 4.4 s and 6.4 s.
TEST_F(CameraScriptTest, ASecondFlightRunsItsOwnRoutineAndBothGiveMovementBack) {
  BuildRig();
  engine.Frame(1.0f / 60.0f);
  cameraScript->GoToPosAndBack({30.0f, 0.0f, 60.0f}, {40.0f, 0.0f, 0.0f}, -70.0f);
  Run(2.0f);
  cameraScript->GoToPosAndBack({-30.0f, 0.0f, 10.0f}, {40.0f, 0.0f, 0.0f}, -70.0f);
  Run(2.4f);  // the first has ended
  EXPECT_TRUE(controller->allowToMove);
  // Cleared by hand, so that only the end of the second flight can set it again.
  controller->allowToMove = false;
  Run(2.0f);  // the second ends too
  EXPECT_TRUE(controller->allowToMove);
  EXPECT_EQ(cameraScript->target.Get(), player);
}

// The flight ends at 4.3 s and the check comes at 4.5 s, so the flight's end alone must not free
// the player while the panel holds it.
TEST_F(CameraScriptTest, APanelOpenedDuringAFlightKeepsThePlayerStillAfterIt) {
  BuildRig();
  engine.Frame(1.0f / 60.0f);
  cameraScript->GoToPosAndBack({30.0f, 0.0f, 60.0f}, {40.0f, 0.0f, 0.0f}, -70.0f);
  Run(1.0f);
  windows->ShowRankUpPanel();
  Run(3.5f);
  EXPECT_FALSE(controller->allowToMove) << "the panel is still open";
  windows->CloseRankUpPanel();
  EXPECT_TRUE(controller->allowToMove);
}

// The angles are the camera's world angles, whatever the rig's root is turned to, and the
// move takes over from any glide still running on the rig.
TEST_F(CameraScriptTest, CustomPositionReachesWorldAnglesAndOverridesEarlierTweens) {
  BuildRig();
  rig->SetEulerAngles({0.0f, 90.0f, 0.0f});
  engine.Frame(1.0f / 60.0f);
  // These glides last 3 s. The checks come at 1.1 s and 3.6 s, so a glide left running would show
  // at the first, and one that finished later at the second.
  Tween::MoveLocal(rig, {-50.0f, 0.0f, -50.0f}, 3.0f);
  Tween::MoveLocal(zoom, {0.0f, 0.0f, -20.0f}, 3.0f);
  Tween::Rotate(rot, {10.0f, -45.0f, 0.0f}, 3.0f);
  cameraScript->CustomPosition({0.0f, 0.0f, 90.0f}, {60.0f, 20.0f, 0.0f}, -40.0f, nullptr);
  Node* expected = engine.CreateNode("Expected");
  expected->SetEulerAngles({60.0f, 20.0f, 0.0f});
  for (float settle : {1.1f, 2.5f}) {
    Run(settle);
    SCOPED_TRACE(settle);
    EXPECT_FALSE(cameraScript->target);
    EXPECT_NEAR(glm::distance(rig->LocalPosition(), glm::vec3(0.0f, 0.0f, 90.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(zoom->LocalPosition().z, -40.0f, 1e-3f);
    // A quaternion and its negative are the same turn, hence the absolute value; 1 means the two
    // rotations match.
    EXPECT_NEAR(std::abs(glm::dot(rot->Rotation(), expected->Rotation())), 1.0f, 1e-5f) << "world angles (60, 20, 0)";
  }
}

// The zoom comes back with a little overshoot past the default distance (back-out easing).
TEST_F(CameraScriptTest, TheZoomBackOvershootsTheDefaultDistanceAndSettlesOnIt) {
  BuildRig();
  engine.Frame(1.0f / 60.0f);
  cameraScript->CustomPosition({0.0f, 0.0f, 90.0f}, {60.0f, 20.0f, 0.0f}, -40.0f, nullptr);
  Run(1.1f);
  cameraScript->DefaultView();
  float farthest = 0.0f;
  // 40 frames are about 0.67 s, enough for the zoom to pass -61 and come back. Farther away means
  // a smaller z, so the minimum is the farthest point.
  for (int frame = 0; frame < 40; ++frame) {
    engine.Frame(1.0f / 60.0f);
    farthest = std::min(farthest, zoom->LocalPosition().z);
  }
  EXPECT_LT(farthest, -62.0f) << "about a tenth of the 21 units past -61";
  EXPECT_NEAR(zoom->LocalPosition().z, -61.0f, 1e-3f);
}

TEST_F(CameraScriptTest, DefaultViewReturnsToThePlayerAndTheDefaultAngleAndDistance) {
  BuildRig();
  engine.Frame(1.0f / 60.0f);
  cameraScript->CustomPosition({0.0f, 0.0f, 90.0f}, {60.0f, 20.0f, 0.0f}, -40.0f, nullptr);
  Run(1.1f);
  // Makes sure the camera really left, or the return below would prove nothing.
  EXPECT_NEAR(rig->Position().z, 90.0f, 1e-3f);
  cameraScript->DefaultView();
  Run(0.7f);
  EXPECT_EQ(rig->Position(), player->Position());
  EXPECT_NEAR(zoom->LocalPosition().z, -61.0f, 1e-3f);
  const glm::vec3 angles = rot->LocalEulerAngles();
  EXPECT_NEAR(angles.x, 40.0f, 1e-2f);
  // Brings the angle into -180 to 180 first, so 359.99 counts as -0.01 and not as a full turn
  // away.
  EXPECT_NEAR(Mathf::Repeat(angles.y + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-2f);
}

}  // namespace
