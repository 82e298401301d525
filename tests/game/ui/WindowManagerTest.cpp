/*
 * Checks the on-screen joystick and the rank-up panel of the window manager. The joystick tests
 * push a pointer position, run a frame so that the input arrives, then call SetJoystick and
 * compare the returned deflection with where the knob ended up. The panel tests open and close the
 * window and watch the player's freedom to move and the rank check on locked buildings. The
 * windows, knob, panel and engine come from HudFixture.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/state/RankLockedBuilding.h"
#include "tests/game/ui/HudFixture.h"

namespace {

// A building at rank 1 that counts the unlocks it is asked for and stays in the list.
class CountingBuilding : public Component, public RankLockedBuilding {
  PEL_COMPONENT(CountingBuilding, Component)
  PEL_IMPLEMENTS(RankLockedBuilding)
  int checks = 0;
  int RankToOpen() const override { return 1; }
  // Only counts. Nothing here takes the building off the controller's list, so a second close can
  // reach it again.
  void CheckRank() override { ++checks; }
};

class WindowManagerTest : public HudFixture {
 protected:
  const glm::vec2 base{200.0f, 300.0f};

  // The event is only queued by PushPointer; the frame makes it the current pointer position that
  // SetJoystick reads.
  void PointerAt(glm::vec2 p) {
    Input::PushPointer(PointerAction::move, p.x, p.y);
    engine.Frame(1.0f / 60.0f);
  }
  glm::vec2 KnobOffset() const { return glm::vec2(knob->Position() - joystick->Position()); }
};

TEST_F(WindowManagerTest, RadiusFollowsTheRingTheKnobAndTheCanvasScale) {
  // The scale is set before the first frame because the radius is worked out during that frame.
  windows->node->GetComponent<Canvas>()->scaleFactor = 2.0f;
  engine.Frame(1.0f / 60.0f);
  // Ring and knob give 150 / 1.5 = 100 and 90 / 2.25 = 40 canvas units; the scale of 2 doubles
  // their sum of 140.
  EXPECT_FLOAT_EQ(windows->joystickSize, 150.0f / 1.5f * 2.0f + 90.0f / 2.25f * 2.0f);  // 280
  // The ring is then drawn around the knob's whole travel: 280 px plus the knob's radius.
  const LocalRect ring = joystick->GetChild(0)->GetComponent<UIRect>()->ScreenBounds();
  EXPECT_NEAR(ring.size.x * 0.5f, 280.0f + 90.0f * 2.0f * 0.5f, 1e-2f);
}

// One pointer position and its expected outcome. Offsets are in radii, so the cases do not depend
// on the pixel size chosen in the test.
struct JoystickCase {
  const char* name;
  glm::vec2 offset;  // pointer minus base, in units of the radius
  float result;
  glm::vec2 knob;    // knob minus base, in units of the radius
};

class JoystickTest : public WindowManagerTest, public ::testing::WithParamInterface<JoystickCase> {};

TEST_P(JoystickTest, KnobFollowsThePointerUpToTheRimAndReportsTheDeflection) {
  const JoystickCase c = GetParam();
  engine.Frame(1.0f / 60.0f);
  // Replaces the radius worked out in the frame above with a round 100 px. PointerAt runs one more
  // frame, so the test also relies on later frames leaving this value alone.
  windows->joystickSize = 100.0f;
  PointerAt(base + c.offset * 100.0f);
  EXPECT_NEAR(windows->SetJoystick(base, {0.0f, 0.0f}, true), c.result, 1e-5f);
  EXPECT_TRUE(joystick->IsActive());
  EXPECT_EQ(glm::vec2(joystick->Position()), base);
  EXPECT_NEAR(KnobOffset().x, c.knob.x * 100.0f, 1e-3f);
  EXPECT_NEAR(KnobOffset().y, c.knob.y * 100.0f, 1e-3f);
}

// The last case is the clamped one: (1.8, 2.4) has length 3, so the result stops at 1 and the knob
// sits at (1.8, 2.4) / 3 = (0.6, 0.8), which is 60 and 80 px from the base.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickTest,
                         ::testing::Values(JoystickCase{"OnTheBase", {0, 0}, 0.0f, {0, 0}},
                                           JoystickCase{"HalfTheRadius", {0.5f, 0}, 0.5f, {0.5f, 0}},
                                           JoystickCase{"ExactlyOnTheRim", {0, -1}, 1.0f, {0, -1}},
                                           JoystickCase{"ThreeRadiiAway", {1.8f, 2.4f}, 1.0f, {0.6f, 0.8f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowManagerTest, AJoystickWithNoTravelKeepsTheKnobOnTheBaseAndReportsFullOrNothing) {
  engine.Frame(1.0f / 60.0f);
  // A zero radius leaves no ratio to compute. The pointer on the base must give 0, and the one 50
  // px away (30, 40) must give 1, with the knob unmoved both times.
  windows->joystickSize = 0.0f;
  PointerAt(base);
  EXPECT_EQ(windows->SetJoystick(base, {0.0f, 0.0f}, true), 0.0f);
  PointerAt(base + glm::vec2(30.0f, 40.0f));
  EXPECT_EQ(windows->SetJoystick(base, {0.0f, 0.0f}, true), 1.0f);
  EXPECT_EQ(KnobOffset(), glm::vec2(0.0f));
}

TEST_F(WindowManagerTest, HidingReturnsZeroWhateverThePoints) {
  engine.Frame(1.0f / 60.0f);
  PointerAt(base + glm::vec2(500.0f, 0.0f));
  // Shown first, with the pointer far past the rim, so that the hiding call has both a visible
  // joystick and a full deflection to clear.
  windows->SetJoystick(base, {0.0f, 0.0f}, true);
  EXPECT_EQ(windows->SetJoystick(base, {40.0f, 40.0f}, false), 0.0f);
  EXPECT_FALSE(joystick->IsActive());
}

TEST_F(WindowManagerTest, APressOnTheInterfaceHidesTheBaseButStillReportsTheDeflection) {
  Node* button = windows->node->CreateChild("Button");
  // Large enough to lie under the pointer at (250, 300); the assertion below confirms the hit
  // before the joystick is tried.
  button->AddComponent<UIRect>()->sizeDelta = {2000.0f, 2000.0f};
  button->AddComponent<Image>();
  engine.Frame(1.0f / 60.0f);
  windows->joystickSize = 100.0f;
  PointerAt(base + glm::vec2(50.0f, 0.0f));
  ASSERT_TRUE(windows->IsPointerOverUIObject());
  EXPECT_NEAR(windows->SetJoystick(base, {0.0f, 0.0f}, true), 0.5f, 1e-5f);
  EXPECT_FALSE(joystick->IsActive());
}

TEST_F(WindowManagerTest, TheRankUpPanelHoldsThePlayerUntilItCloses) {
  engine.Frame(1.0f / 60.0f);
  windows->ShowRankUpPanel();
  EXPECT_TRUE(panel->node->IsActive());
  EXPECT_FALSE(controller->allowToMove);
  windows->CloseRankUpPanel();
  EXPECT_FALSE(panel->node->IsActive());
  EXPECT_TRUE(controller->allowToMove);
}

TEST_F(WindowManagerTest, EveryCloseOfTheRankUpPanelRunsTheRankBuildingCheckOnce) {
  auto* building = engine.CreateNode("Building")->AddComponent<CountingBuilding>();
  controller->rankBuildings.push_back(building);
  engine.Frame(1.0f / 60.0f);
  windows->ShowRankUpPanel();
  windows->CloseRankUpPanel();
  // Read after each close, not just at the end, so a check that ran twice on one close and not on
  // the other would still fail.
  EXPECT_EQ(building->checks, 1);
  windows->ShowRankUpPanel();
  windows->CloseRankUpPanel();
  EXPECT_EQ(building->checks, 2);
}

}  // namespace
