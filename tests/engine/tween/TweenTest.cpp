/*
 * Steps a real engine through frames of fixed length and compares what tweens have written to
 * nodes, components and materials with values worked out by hand. A test starts tweens through the
 * static Tween calls, lets time pass with Run, then reads the target back, so elapsed time is the
 * number of frames times their length. Halfway values are compared with a tolerance, because steps
 * of 0.1f add up with rounding, while many end values are compared exactly, because a finished
 * tween must land on its target. Callbacks capture locals by reference, which works because the
 * frames that fire them run inside the same test body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace {

// A component with the kinds of values UI widgets and game managers expose.
class Tinted : public Component {
  PEL_COMPONENT(Tinted, Component)
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  float fill = 0.0f;
  glm::vec3 offset{0.0f};
  glm::vec4 GetColor() const { return color; }
  void SetColor(const glm::vec4& c) { color = c; }
};

// Makes a tween from inside Update, the way game code does.
class TweenOnFirstUpdate : public Component {
  PEL_COMPONENT(TweenOnFirstUpdate, Component)
  std::vector<int>* completedOnFrame = nullptr;
  // The flag is set on the first call, so later frames return early and one tween is made. The
  // callback captures this and writes through completedOnFrame, so the component and the vector
  // must both still exist when the tween completes.
  void Update() override {
    if (made) return;
    made = true;
    Tween::Scale(node, 2.0f, 0.3f).OnComplete([this] { completedOnFrame->push_back(Time::frameCount); });
  }
  bool made = false;
};

// The comparison is per component: each must lie within eps by itself. The components are streamed
// by hand so that a failure shows both vectors.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

void ExpectNear(const glm::vec4& a, const glm::vec4& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << a.x << "," << a.y << "," << a.z << "," << a.w << " vs " << b.x << "," << b.y << "," << b.z << "," << b.w;
}

class TweenTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order and node calls engine.CreateNode, so engine must
  // stay above node.
  Engine engine;
  Node* node = engine.CreateNode("n");

  // Run(5) with the default step is 0.5 s of game time, half of the 1 s that many of the tweens
  // last.
  void Run(int frames, float seconds = 0.1f) {
    for (int i = 0; i < frames; ++i) engine.Frame(seconds);
  }
};

TEST_F(TweenTest, ScaleReachesItsValueOverTheDurationAndCompletesOnce) {
  int completions = 0;
  TweenHandle h = Tween::Scale(node, glm::vec3(3.0f), 1.0f).OnComplete([&] { ++completions; });
  // Half of the second has passed: from scale 1 toward 3 without an ease gives 1 + 2 * 0.5 = 2.
  Run(5);
  ExpectNear(node->LocalScale(), glm::vec3(2.0f));
  EXPECT_TRUE(h.IsActive());
  Run(5);
  EXPECT_EQ(node->LocalScale(), glm::vec3(3.0f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());
  // Frames after the end would expose a finished tween that stays registered and calls back again.
  Run(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EaseShapesTheWayThere) {
  Tween::MoveLocal(node, {4, 0, 0}, 1.0f).SetEase(Ease::inQuad);
  Run(5);
  // inQuad squares the progress: 0.5 * 0.5 = 0.25 of the way to 4, so x is 1 where a linear tween
  // would be at 2.
  EXPECT_NEAR(node->LocalPosition().x, 4.0f * 0.25f, 1e-4f);
}

TEST_F(TweenTest, ATweenMadeInUpdateCountsItsTimeFromTheNextFrame) {
  std::vector<int> completedOnFrame;
  node->AddComponent<TweenOnFirstUpdate>()->completedOnFrame = &completedOnFrame;
  // Counting the creating frame's own 0.1 s would finish the tween on frame 3. The fifth frame
  // leaves room for a completion that comes too late to show up as a wrong number.
  Run(5);
  // Made on frame 1 at time 0.1; its 0.3 s have passed on frame 4.
  EXPECT_EQ(completedOnFrame, std::vector<int>{4});
}

TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartIsReadWhenItEnds) {
  node->SetLocalPosition({0, 0, 0});
  Tween::MoveLocal(node, {10, 0, 0}, 1.0f).SetDelay(0.5f);
  Run(3);
  EXPECT_EQ(node->LocalPosition().x, 0.0f) << "nothing moves during the delay";
  // A start value read when the tween was made would be 0 and give 5 at the half-way check below;
  // read at the end of the delay it is 2, which gives 2 + 8 * 0.5 = 6.
  node->SetLocalPosition({2.0f, node->LocalPosition().y, node->LocalPosition().z});  // moved by something else while the tween waits
  // These two frames use up the rest of the 0.5 s delay, so the move is at progress 0 and x is
  // still the 2 set by hand.
  Run(2);
  EXPECT_NEAR(node->LocalPosition().x, 2.0f, 1e-4f);
  Run(5);
  EXPECT_NEAR(node->LocalPosition().x, 6.0f, 1e-4f) << "half-way from 2, where it was when the delay ran out";
  Run(5);
  EXPECT_NEAR(node->LocalPosition().x, 10.0f, 1e-4f);
}

TEST_F(TweenTest, FromGivesTheStartInsteadOfTheCurrentValue) {
  node->SetLocalScale(glm::vec3(5.0f));
  // Starting from the current scale of 5 would give 3 half-way; starting from 0 gives 0.5.
  Tween::Scale(node, 1.0f, 1.0f).From(glm::vec3(0.0f));
  Run(5);
  ExpectNear(node->LocalScale(), glm::vec3(0.5f));
}

TEST_F(TweenTest, PunchSwingsTowardTheValueAndSettlesBackAtTheStart) {
  node->SetLocalScale(glm::vec3(1.0f));
  Tween::Scale(node, 1.2f, 1.0f).SetEase(Ease::punch);
  for (int frame = 1; frame <= 10; ++frame) {
    Run(1);
    const double u = frame / 10.0;
    // The swing is the distance 0.2 times a decaying sine: at u = 0.1 it is 0.2 * 0.5 * 0.866, so
    // the scale is about 1.087. The last frame is a case of its own because the formula still
    // leaves about 0.00017 at u = 1, more than the tolerance, while the tween must end at rest.
    const double expected = frame == 10 ? 1.0 : 1.0 + 0.2 * std::pow(2.0, -10 * u) * std::sin(2 * Mathf::pi * u / 0.3);
    EXPECT_NEAR(node->LocalScale().y, expected, 1e-5) << "u = " << u;
  }
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f)) << "exactly at rest";
}

TEST_F(TweenTest, PingPongGoesThereAndBackInTwoPlays) {
  auto* arrow = node->AddComponent<Tinted>();
  const glm::vec4 off{0, 0, 0, 1}, on{1, 1, 1, 1};
  arrow->color = off;
  bool completed = false;
  // The duration is that of one play, so two plays last 0.7 s. With steps of 0.035 s a play takes
  // 10 frames: half-way on frame 5, at the far end on 10, half-way back on 15 and home on 20,
  // where completion is reported once for both plays.
  Tween::Color(arrow, &Tinted::color, on, 0.35f).SetLoops(2, LoopType::pingPong).OnComplete([&] { completed = true; });
  const float step = 0.035f;
  Run(5, step);
  ExpectNear(arrow->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  Run(5, step);
  ExpectNear(arrow->color, on);
  Run(5, step);
  ExpectNear(arrow->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_FALSE(completed);
  Run(5, step);
  EXPECT_EQ(arrow->color, off);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, RestartLoopsRunEveryPlayFromTheStart) {
  int completions = 0;
  Tween::MoveLocal(node, {1, 0, 0}, 1.0f).SetLoops(3).OnComplete([&] { ++completions; });
  // Frame 15 is 1.5 s, half-way through the second play, which set out from 0 again. The callback
  // belongs to the whole run of three plays and not to each one.
  Run(15);
  EXPECT_NEAR(node->LocalPosition().x, 0.5f, 1e-4f);
  Run(15);
  EXPECT_EQ(node->LocalPosition().x, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  int completions = 0;
  // A loop count of -1 means no last play, so OnComplete has no moment to run, and killing the
  // tween does not run it either.
  TweenHandle h = Tween::MoveLocal(node, {1, 0, 0}, 1.0f).SetLoops(-1, LoopType::pingPong).OnComplete([&] { ++completions; });
  Run(1005);  // 100.5 s: half-way through the 101st play
  // The tolerance is ten times wider than in the shorter tests, which leaves room for rounding
  // over 1005 steps.
  EXPECT_NEAR(node->LocalPosition().x, 0.5f, 1e-3f);
  EXPECT_TRUE(h.IsActive());
  h.Kill();
  const float x = node->LocalPosition().x;
  Run(3);
  EXPECT_EQ(node->LocalPosition().x, x) << "a killed tween leaves the value where it was";
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  Node* other = engine.CreateNode("other");
  Material& water = engine.AddMaterial("water");
  Tween::Scale(node, 2.0f, 1.0f);
  Tween::MoveLocal(node, {1, 0, 0}, 1.0f);
  Tween::Scale(other, 2.0f, 1.0f);
  // "_Wave" has no value set beforehand. That does not matter here, since the check is on the end
  // value alone.
  Tween::MaterialFloat(&water, "_Wave", 1.0f, 1.0f);
  int killedCallbacks = 0;
  Tween::RotateLocal(node, {0, 90, 0}, 1.0f).OnComplete([&] { ++killedCallbacks; });
  Run(5);
  // This ends the scale, the move and the rotation of node together. The tweens of other and water
  // carry on to their ends in the next five frames.
  Tween::Kill(node);
  EXPECT_FALSE(Tween::IsTweening(node));
  EXPECT_TRUE(Tween::IsTweening(other));
  EXPECT_TRUE(Tween::IsTweening(&water));
  const glm::vec3 scale = node->LocalScale();
  Run(5);
  EXPECT_EQ(node->LocalScale(), scale);
  ExpectNear(other->LocalScale(), glm::vec3(2.0f));
  EXPECT_FLOAT_EQ(water.GetFloat("_Wave"), 1.0f);
  EXPECT_EQ(killedCallbacks, 0);
}

// Kill and IsTweening look a target's tweens up by the target: the lookup must follow each
// tween from birth (kill before its first frame, restarts within a frame) to its end
// (completion, a destroyed target whose slot a new node takes).
TEST_F(TweenTest, EachTargetsTweensAreFoundFromTheirStartToTheirEnd) {
  Node* other = engine.CreateNode("other");
  // This 10 s tween outlives the whole test, so it is part of each count below and shows that
  // killing tweens of other targets leaves it alone.
  Tween::Scale(other, 2.0f, 10.0f);
  for (int restart = 0; restart < 5; ++restart) {  // a restart pattern: kill, then tween again
    Tween::Kill(node);
    Tween::MoveLocal(node, {float(restart), 0, 0}, 0.5f);
  }
  EXPECT_EQ(Tween::ActiveCount(), 2);
  // 0.6 s outlasts the 0.5 s move, so the target of the last restart, x = 4, has been reached.
  Run(6);
  EXPECT_NEAR(node->LocalPosition().x, 4.0f, 1e-4f) << "only the last of the restarts ran";
  EXPECT_FALSE(Tween::IsTweening(node)) << "completed";
  Tween::MoveLocal(node, {9, 0, 0}, 1.0f);
  Run(1);
  EXPECT_TRUE(Tween::IsTweening(node));
  Tween::Kill(node);
  EXPECT_FALSE(Tween::IsTweening(node));

  Node* doomed = engine.CreateNode("doomed");
  Tween::Scale(doomed, 3.0f, 10.0f);
  Destroy(doomed);
  Run(2);  // gone at the end of the first frame, its tween ends in the next
  Node* heir = engine.CreateNode("heir");  // may reuse the slot, with a new generation
  EXPECT_FALSE(Tween::IsTweening(heir));
  Tween::Scale(heir, 3.0f, 10.0f);
  Tween::Kill(heir);
  EXPECT_TRUE(Tween::IsTweening(other));
  // The one left is the tween of other: those of doomed and heir are both gone.
  EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, KillBeforeTheFirstFrameMeansTheTweenNeverTouchesItsTarget) {
  node->SetLocalScale(glm::vec3(1.0f));
  // From(0) makes any touch visible: applying the start would leave 0, and one frame of progress
  // 0.3, instead of the scale of 1.
  Tween::Scale(node, 3.0f, 1.0f).From(glm::vec3(0.0f));
  Tween::Kill(node);
  Run(3);
  EXPECT_EQ(node->LocalScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndTheirDelays) {
  Tween::MoveLocal(node, {1, 0, 0}, 1.0f);
  Tween::Scale(node, 2.0f, 1.0f).SetDelay(0.2f);
  // At 0.5 s the move is half done, and the scale has waited 0.2 s and run 0.3 s, so it stands at
  // 1.3.
  Run(5);
  const glm::vec3 position = node->LocalPosition(), scale = node->LocalScale();
  Time::timeScale = 0.0f;
  // 20 frames are 2 s of unscaled time, enough to finish both tweens if they ignored the time
  // scale.
  Run(20);
  EXPECT_EQ(node->LocalPosition(), position);
  EXPECT_EQ(node->LocalScale(), scale);
  Time::timeScale = 1.0f;
  Run(5);
  EXPECT_NEAR(node->LocalPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(node->LocalScale().x, 1.8f, 1e-4f) << "0.8 s of its 1 s after the 0.2 s delay";
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenQuietly) {
  auto* tinted = engine.CreateNode("ui")->AddComponent<Tinted>();
  int completions = 0;
  Tween::Scale(node, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  Tween::Float(tinted, &Tinted::fill, 1.0f, 1.0f).OnComplete([&] { ++completions; });
  Run(3);
  Destroy(node);
  // This removes just the component and leaves its node "ui" in place, so the two destroyed
  // targets cover both a node and a component.
  Destroy(tinted);
  // The tweens would have completed within these frames, so a count of zero shows that losing the
  // target skips OnComplete.
  Run(10);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  Node* other = engine.CreateNode("other");
  Tween::Scale(other, 5.0f, 10.0f);
  Tween::MoveLocal(node, {1, 0, 0}, 0.5f).OnComplete([&] {
    Tween::Kill(other);
    Tween::Kill(node);  // this tween is already over; the next one is made after the kill
    Tween::MoveLocal(node, {0, 0, 0}, 0.5f);
  });
  // The move ends on the fifth frame, and its callback starts the way back, whose 0.5 s fill the
  // next five frames. The 10 s tween of other is killed at that same moment, hence the unchanged
  // scale and no active tweens at the end.
  Run(5);
  const glm::vec3 otherScale = other->LocalScale();
  Run(5);
  EXPECT_EQ(other->LocalScale(), otherScale);
  ExpectNear(node->LocalPosition(), {0, 0, 0});
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, RotationFromTheCurrentAnglesTurnsTheShortWay) {
  node->SetLocalEulerAngles({0, 350, 0});
  Tween::RotateLocal(node, {0, 10, 0}, 1.0f);
  // From 350 the short way to 10 is 20 degrees forward, so half-way is 360, the same rotation as
  // 0. Blending the plain numbers would pass through 180. Comparing the angle between rotations
  // avoids telling 0 and 360 apart.
  Run(5);
  EXPECT_LT(Mathf::Angle(node->LocalRotation(), Mathf::FromEuler({0, 0, 0})), 0.01f);
  Run(5);
  EXPECT_LT(Mathf::Angle(node->LocalRotation(), Mathf::FromEuler({0, 10, 0})), 0.01f);
}

TEST_F(TweenTest, RotationWithAGivenStartRunsThroughTheAnglesAsWritten) {
  // 0 and 360 are the same rotation, so a short-way turn would not move at all. With a given start
  // the angles themselves are blended, which makes half-way 180.
  Tween::RotateLocal(node, {0, 360, 0}, 1.0f).From(glm::vec3(0.0f));
  Run(5);
  EXPECT_LT(Mathf::Angle(node->LocalRotation(), Mathf::FromEuler({0, 180, 0})), 0.01f);
}

TEST_F(TweenTest, PunchedRotationFlapsAndComesBackToRest) {
  node->SetLocalEulerAngles({0, 0, 0});
  Tween::RotateLocal(node, {-60, 0, 0}, 1.0f).SetEase(Ease::punch);
  Run(1);
  // The same decaying sine as for the punched scale, at u = 0.1: -60 * 0.5 * 0.866, about -26
  // degrees.
  const float expected = -60.0f * std::pow(2.0f, -1.0f) * std::sin(2.0f * Mathf::pi * 0.1f / 0.3f);
  EXPECT_LT(Mathf::Angle(node->LocalRotation(), Mathf::FromEuler({expected, 0, 0})), 0.01f);
  Run(9);
  EXPECT_LT(Mathf::Angle(node->LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(TweenTest, WorldTweensWorkThroughTheParentsTransform) {
  Node* parent = engine.CreateNode("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalScale(glm::vec3(2.0f));
  parent->SetLocalEulerAngles({0, 90, 0});
  node->SetParent(parent, false);
  // Move and Rotate take world values, so under a parent that is shifted, scaled and turned the
  // local values have to come out different. The parent's 90 degrees plus a local 90 make the
  // world 180.
  Tween::Move(node, {20, 4, 0}, 1.0f);
  Tween::Rotate(node, {0, 180, 0}, 1.0f);
  Run(10);
  ExpectNear(node->Position(), {20, 4, 0});
  EXPECT_LT(Mathf::Angle(node->Rotation(), Mathf::FromEuler({0, 180, 0})), 0.01f);
  EXPECT_LT(Mathf::Angle(node->LocalRotation(), Mathf::FromEuler({0, 90, 0})), 0.01f);
}

TEST_F(TweenTest, MaterialPropertiesTweenByNameFromTheirCurrentValues) {
  Material& water = engine.AddMaterial("water");
  water.SetColor("_FoamColor", {1, 0, 0, 1});
  water.color = {0, 0, 0, 0};
  water.SetFloat("_Wave", 2.0f);
  Tween::MaterialColor(&water, "_FoamColor", {0, 0, 1, 1}, 2.0f);
  // The name "_Color" reaches the material's color field, which is what the check reads, while
  // "_FoamColor" is read back by name.
  Tween::MaterialColor(&water, "_Color", {1, 1, 1, 1}, 2.0f);
  Tween::MaterialFloat(&water, "_Wave", 4.0f, 2.0f);
  Run(10);
  ExpectNear(water.GetColor("_FoamColor"), {0.5f, 0, 0.5f, 1});
  ExpectNear(water.color, glm::vec4(0.5f));
  EXPECT_NEAR(water.GetFloat("_Wave"), 3.0f, 1e-4f);
}

TEST_F(TweenTest, AnyPropertyTweensThroughAGetterAndSetterOrAField) {
  auto* t = node->AddComponent<Tinted>();
  // Three ways to name a property: a pair of member functions, a pair of callables taking the
  // component, and a pointer to a field.
  Tween::Color(t, &Tinted::GetColor, &Tinted::SetColor, {1, 1, 1, 1}, 1.0f);
  Tween::Float(t, [](Tinted& x) { return x.fill; }, [](Tinted& x, float v) { x.fill = v; }, 1.0f, 1.0f);
  Tween::Vector3(t, &Tinted::offset, {2, 4, 6}, 1.0f);
  Run(5);
  ExpectNear(t->color, {0.5f, 0.5f, 0.5f, 1.0f});
  EXPECT_NEAR(t->fill, 0.5f, 1e-4f);
  ExpectNear(t->offset, {1, 2, 3});
}

TEST_F(TweenTest, ImagesTweenTheirTintAndFill) {
  auto* image = node->AddComponent<Image>();
  image->color = {1, 1, 1, 0};
  image->fillAmount = 0.0f;
  Tween::Color(image, {1, 1, 1, 1}, 1.0f);
  Tween::Fill(image, 1.0f, 1.0f).SetEase(Ease::outQuad);
  Run(5);
  ExpectNear(image->color, {1, 1, 1, 0.5f});
  // outQuad at half time is 1 - 0.5 * 0.5 = 0.75, while the tint without an ease is at 0.5.
  EXPECT_NEAR(image->fillAmount, 0.75f, 1e-4f);
  Tween::Kill(image);
  EXPECT_FALSE(Tween::IsTweening(image));
}

TEST_F(TweenTest, ANullTargetLogsAndGivesAnEmptyHandle) {
  LogCapture log;
  // The setters are chained onto the empty handle on purpose: they must accept it, since callers
  // chain without checking.
  TweenHandle h = Tween::Scale(nullptr, 1.0f, 1.0f).SetEase(Ease::outBack).SetDelay(1.0f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_TRUE(log.Contains("no target"));
  // Nothing is checked afterwards; getting through the call is the test.
  Tween::Kill(nullptr);
}

TEST_F(TweenTest, AZeroLengthTweenJumpsToItsValue) {
  bool completed = false;
  Tween::Scale(node, 4.0f, 0.0f).OnComplete([&] { completed = true; });
  // With no duration there is no progress to divide out, so a single frame must both set the exact
  // value and complete.
  Run(1);
  EXPECT_EQ(node->LocalScale(), glm::vec3(4.0f));
  EXPECT_TRUE(completed);
}

}  // namespace
