/*
 * Runs Animator components through whole engine frames and checks which events fire, in what
 * order, and what pose and playback position come out. Each test builds a node holding an
 * AnimEventProbe and an Animator fed with controller JSON, runs frames of chosen lengths, then
 * compares the probe's static log with the expected names. Take returns that log and empties it,
 * so each later check sees only what happened since the last one. A second fixture adds child
 * nodes for the tests that need tracks, blending and layers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "tests/engine/anim/AnimEventProbe.h"

namespace {

using Strings = std::vector<std::string>;

// A looping 0.5 s swing with two events, a 1 s one-off with events at its start and end,
// and a base layer that switches between them.
constexpr const char* swingController = R"({
  "clips": {
    "Swing": {"length": 0.5, "loop": true,
              "events": [{"time": 0.3, "name": "B"}, {"time": 0.1, "name": "A"}]},
    "Once":  {"length": 1.0, "events": [{"time": 0, "name": "Start"}, {"time": 0.5, "name": "Step", "arg": "left"},
                                       {"time": 1.0, "name": "End"}]},
    "Edge":  {"length": 0.5, "loop": true, "events": [{"time": 0.5, "name": "C"}]}
  },
  "layers": [{"name": "Base", "states": [{"name": "Swing", "clip": "Swing"}, {"name": "Once", "clip": "Once"},
                                         {"name": "Edge", "clip": "Edge"}]}]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The log is static and outlives a test, so events of an earlier test in the same process would
  // otherwise be counted here.
  void SetUp() override { AnimEventProbe::log.clear(); }

  // The probe sits on the same node as the Animator, which is where these tests expect events to
  // be heard. AddComponent wakes a component at once, before the controller text is assigned, so
  // the controller has to be loaded later, on first use.
  Animator* MakeAnimator(const char* controllerJson) {
    Node* n = engine.CreateNode("Model");
    n->AddComponent<AnimEventProbe>();
    Animator* a = n->AddComponent<Animator>();
    a->controller = controllerJson;
    return a;
  }
  // Runs the frames through the engine, so the animation system does the advancing.
  void RunFrames(const std::vector<float>& frames) {
    for (float f : frames) engine.Frame(f);
  }

  Engine engine;
};

Strings Repeat(const Strings& pattern, int times) {
  Strings out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

// The three splits add up to the same 1.35 s, so the log and the end position must be the same for
// each, whether one frame spans several passes or a pass spans many frames.
TEST_F(AnimatorTest, EventsFireOnceEachInTimeOrderHoweverTheFramesSplitTheTime) {
  // 1.35 s of a 0.5 s loop: passes at 0, 0.5 and 1.0 each reach A (0.1) and B (0.3).
  const std::vector<std::vector<float>> splits = {
      {1.35f},                                   // one frame longer than two passes
      std::vector<float>(135, 0.01f),            // many short frames
      {0.1f, 0.0f, 0.6f, 0.2f, 0.45f},           // uneven, with a frame of no time
  };
  for (const auto& frames : splits) {
    AnimEventProbe::log.clear();
    Animator* a = MakeAnimator(swingController);
    RunFrames(frames);
    // The JSON lists B before A, so this order also shows that events fire by their time and not
    // as written.
    EXPECT_EQ(AnimEventProbe::Take(), Repeat({"A", "B"}, 3)) << frames.size() << " frames";
    // Normalized time keeps counting whole passes and does not wrap: 1.35 / 0.5 = 2.7. The
    // tolerance leaves room for the rounding of 135 added steps.
    EXPECT_NEAR(a->NormalizedTime(0), 2.7f, 1e-3f);
    // Destroy waits for the end of a frame, so a frame of no time follows. Without it this
    // animator would still be there in the next round and write to the same log.
    Destroy(a->node);
    engine.Frame(0.0f);
  }
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopFiresItsStartMiddleAndEndOnceAndStops) {
  Animator* a = MakeAnimator(swingController);
  a->Play("Once");
  // The first frame alone runs 4 s past the clip's end. The second must add nothing, neither
  // another End nor more normalized time.
  RunFrames({5.0f, 1.0f});
  // The event at time 0 counts although playback starts exactly on it. The probe writes an event
  // that has an argument as name:argument.
  EXPECT_EQ(AnimEventProbe::Take(), (Strings{"Start", "Step:left", "End"}));
  EXPECT_FLOAT_EQ(a->NormalizedTime(0), 1.0f);
}

TEST_F(AnimatorTest, AnEventAtTheEndOfALoopFiresAsEachPassCompletes) {
  Animator* a = MakeAnimator(swingController);
  a->Play("Edge");
  RunFrames({0.25f});
  EXPECT_TRUE(AnimEventProbe::Take().empty()) << "nothing at the start of the first pass";
  // Playback goes from 0.25 to 0.55 s, past the end at 0.5, then to 1.05 s, past the end at 1.0,
  // which makes one C for each frame.
  RunFrames({0.3f, 0.5f});
  EXPECT_EQ(AnimEventProbe::Take(), (Strings{"C", "C"}));
}

TEST_F(AnimatorTest, PlaybackFollowsScaledTimeAndSpeed) {
  Animator* a = MakeAnimator(swingController);
  a->speed = 2.0f;
  // 0.1 s at speed 2 is 0.2 s of the clip, and 0.2 / 0.5 = 0.4 of a pass.
  RunFrames({0.1f});
  EXPECT_NEAR(a->NormalizedTime(0), 0.4f, 1e-5f);
  Time::timeScale = 0.0f;
  RunFrames({1.0f});
  EXPECT_NEAR(a->NormalizedTime(0), 0.4f, 1e-5f) << "a paused game holds the animation";
  Time::timeScale = 0.5f;
  // Scaled time runs again here, so it is the zero speed alone that holds the position.
  a->speed = 0.0f;
  RunFrames({1.0f});
  EXPECT_NEAR(a->NormalizedTime(0), 0.4f, 1e-5f);
  a->speed = 1.0f;
  // 0.2 s at half time scale is 0.1 s, a fifth of the 0.5 s clip, which takes 0.4 to 0.6.
  RunFrames({0.2f});
  EXPECT_NEAR(a->NormalizedTime(0), 0.6f, 1e-5f);
  // The time scale is shared by the whole process, so it is put back for the tests that run after
  // this one.
  Time::timeScale = 1.0f;
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsAndADisabledReceiverHearsNoEvents) {
  Animator* a = MakeAnimator(swingController);
  a->SetEnabled(false);
  // Long enough to pass both A at 0.1 and B at 0.3, had the animator been enabled. The time is not
  // made up for once it is enabled again.
  RunFrames({0.45f});
  EXPECT_FLOAT_EQ(a->NormalizedTime(0), 0.0f);
  a->SetEnabled(true);
  a->node->GetComponent<AnimEventProbe>()->SetEnabled(false);
  LogCapture capture;
  RunFrames({0.45f});
  EXPECT_TRUE(AnimEventProbe::Take().empty());
  EXPECT_EQ(capture.Count("no component handles the event 'A'"), 1);
  EXPECT_EQ(capture.Count("no component handles the event 'B'"), 1);
  // Playback goes from 0.45 to 0.95 s and passes A at 0.6 and B at 0.8 once more, yet the count of
  // warnings stays at two.
  RunFrames({0.5f});
  EXPECT_EQ(capture.warnings.size(), 2u) << "each missing handler is reported once";
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessToldWhereToStart) {
  Animator* a = MakeAnimator(swingController);
  RunFrames({0.2f});
  EXPECT_TRUE(a->Play("Swing"));
  EXPECT_NEAR(a->NormalizedTime(0), 0.4f, 1e-5f) << "playing the current state again changes nothing";
  // Naming a start position restarts even the state that is already running, unlike the call
  // above, which leaves it out.
  EXPECT_TRUE(a->Play("Swing", 0, 0.0f));
  EXPECT_FLOAT_EQ(a->NormalizedTime(0), 0.0f);
  EXPECT_TRUE(a->Play("Once"));
  EXPECT_EQ(a->CurrentState(0), "Once");
  EXPECT_TRUE(a->IsInState("Once"));
  EXPECT_FLOAT_EQ(a->NormalizedTime(0), 0.0f);

  LogCapture capture;
  // A refused Play returns false, logs the reason and leaves the current state alone. The
  // controller has only layer 0, so layer 3 fails before the state name can matter.
  EXPECT_FALSE(a->Play("Nope"));
  EXPECT_FALSE(a->Play("Swing", 3));
  EXPECT_EQ(a->CurrentState(0), "Once");
  EXPECT_TRUE(capture.Contains("no state 'Nope' on layer 0"));
  EXPECT_TRUE(capture.Contains("Play on layer 3, which does not exist"));
}

TEST_F(AnimatorTest, AHandlerThatSwitchesStateEndsTheOldStatesEvents) {
  Animator* a = MakeAnimator(R"({
    "clips": {"Combo": {"length": 1, "events": [{"time": 0.1, "name": "A"}, {"time": 0.2, "name": "SwitchState"},
                                                  {"time": 0.3, "name": "B"}]},
              "Other": {"length": 1, "events": [{"time": 0.0, "name": "C"}]}},
    "layers": [{"states": [{"name": "Combo", "clip": "Combo"}, {"name": "Other", "clip": "Other"}]}]
  })");
  // The probe's SwitchState handler changes the state while the events of a frame are still being
  // fired.
  a->node->GetComponent<AnimEventProbe>()->switchTo = "Other";
  RunFrames({0.5f});
  // B at 0.3 also lies within this 0.5 s frame but belongs to the state just left, so it is
  // dropped. Other's event at time 0 is not fired in the same frame either.
  EXPECT_EQ(AnimEventProbe::Take(), (Strings{"A", "SwitchState"}));
  EXPECT_EQ(a->CurrentState(0), "Other");
  // The new state begins to play with this frame, and its event at time 0 fires now.
  RunFrames({0.1f});
  EXPECT_EQ(AnimEventProbe::Take(), (Strings{"C"}));
}

// Base layer: an idle/walk blend by "Speed". Layer 1: a punch that starts faded out.
constexpr const char* playerController = R"({
  "parameters": {"Speed": 0},
  "clips": {
    "Idle":  {"length": 1, "loop": true, "events": [{"time": 0.5, "name": "A"}],
              "tracks": [{"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    "Walk":  {"length": 0.5, "loop": true, "events": [{"time": 0.25, "name": "Step", "arg": "right"}],
              "tracks": [{"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 2, 0]}]},
                         {"path": "Body/Arm", "property": "scale", "keys": [{"time": 0, "value": [3, 3, 3]}]}]},
    "Punch": {"length": 0.5, "loop": true, "events": [{"time": 0.2, "name": "Hit"}],
              "tracks": [{"path": "Body/Arm", "property": "rotation",
                          "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}]}
  },
  "layers": [
    {"name": "Base", "states": [{"name": "Move", "blend": {"parameter": "Speed",
       "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 1}]}}]},
    {"name": "Punch", "weight": 0, "states": [{"name": "0", "clip": "Punch"}]}
  ]
})";

// Adds the nodes that the tracks of playerController move. Their names and nesting must match the
// track paths Body and Body/Arm, which count from the animator's own node.
class PlayerAnimatorTest : public AnimatorTest {
 protected:
  void SetUp() override {
    // The base SetUp empties the event log, so it has to be called from here.
    AnimatorTest::SetUp();
    animator = MakeAnimator(playerController);
    body = engine.CreateNode("Body", animator->node);
    arm = engine.CreateNode("Arm", body);
  }
  Animator* animator = nullptr;
  Node* body = nullptr;
  Node* arm = nullptr;
};

TEST_F(PlayerAnimatorTest, LayersStartAtTheirWeightsAndWeightsStayInRange) {
  EXPECT_EQ(animator->LayerCount(), 2);
  // The Base layer gives no weight in the JSON and gets 1, while Punch asks for 0. Asking before
  // any frame has run is enough to load the controller.
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
  animator->SetLayerWeight(1, 0.25f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.25f);
  animator->SetLayerWeight(1, 7.0f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
  animator->SetLayerWeight(1, -1.0f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST_F(PlayerAnimatorTest, FloatParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
  animator->SetFloat("Speed", 0.75f);  // before anything else made the controller load
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.75f);
  // Both animators are given the same controller text, but each keeps its own parameter values.
  Animator* fresh = MakeAnimator(playerController);
  EXPECT_FLOAT_EQ(fresh->GetFloat("Speed"), 0.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.75f);
  // The controller does not declare Mood. Setting it stores it all the same, and reading a name
  // that was neither declared nor set gives 0.
  animator->SetFloat("Mood", 2.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Mood"), 2.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Unknown"), 0.0f);
}

TEST_F(PlayerAnimatorTest, APunchLayerFiresOnlyWhileFadedIn) {
  RunFrames(std::vector<float>(30, 0.02f));  // 0.6 s, past one Hit at 0.2
  EXPECT_EQ(AnimEventProbe::Take(), (Strings{"A"})) << "the base layer fires; the faded-out punch does not";
  EXPECT_NEAR(animator->NormalizedTime(1), 1.2f, 1e-4f) << "the punch keeps time while unseen";
  // A weight of 0.1 is enough for the layer to fire events. The Hit passed at 0.2 s while the
  // layer was faded out is not fired afterwards.
  animator->SetLayerWeight(1, 0.1f);
  RunFrames(std::vector<float>(25, 0.02f));  // to 1.1 s: Hit at 0.7, A at 1.5 not yet
  EXPECT_EQ(AnimEventProbe::Take(), (Strings{"Hit"}));
  animator->SetLayerWeight(0, 0.0f);
  RunFrames({0.5f});  // the base layer counts as full whatever its weight
  // Hit (1.2 s) comes before A (1.5 s) in time, but layers fire in index order.
  EXPECT_EQ(AnimEventProbe::Take(), (Strings{"A", "Hit"}));
}

TEST_F(PlayerAnimatorTest, TheSpeedParameterBlendsIdleAndWalkAndTheHeavierClipFires) {
  struct Case {
    float speed;
    float bodyY;
    float armScale;
  };
  // Idle has no arm track, so the arm takes Walk's scale by Walk's share of the blend.
  for (const Case c : {Case{0.0f, 0.0f, 1.0f}, Case{0.25f, 0.5f, 1.5f}, Case{1.0f, 2.0f, 3.0f}, Case{4.0f, 2.0f, 3.0f}}) {
    // Puts the arm back to scale 1 so that no case starts from the result of the one before.
    arm->SetLocalScale(glm::vec3(1.0f));
    // The parameter's place between the thresholds 0 and 1 is Walk's share. At 0.25 the body is at
    // 2 × 0.25 = 0.5 and the arm has scale 1 × 0.75 + 3 × 0.25 = 1.5. A value of 4 lies past the
    // last threshold and acts like 1.
    animator->SetFloat("Speed", c.speed);
    RunFrames({0.01f});
    EXPECT_NEAR(body->LocalPosition().y, c.bodyY, 1e-5f) << "Speed " << c.speed;
    EXPECT_NEAR(arm->LocalScale().x, c.armScale, 1e-5f) << "Speed " << c.speed;
  }
  AnimEventProbe::log.clear();
  // The pass length is blended like the pose: 0.2 × 1 s + 0.8 × 0.5 s = 0.6 s.
  animator->SetFloat("Speed", 0.8f);  // Walk weighs most; one pass now lasts 0.6 s
  // Move is the current state already, so only the explicit start position brings it back to 0.
  animator->Play("Move", 0, 0.0f);
  // Idle's A and Walk's Step both sit halfway through their clips, so this pass reaches both, at
  // 0.3 s. Only the event of the heavier clip may be logged.
  RunFrames({0.6f});
  EXPECT_EQ(AnimEventProbe::Take(), (Strings{"Step:right"}));
}

TEST_F(PlayerAnimatorTest, TracksInterpolateKeysAndUpperLayersMixByWeight) {
  animator->SetLayerWeight(1, 1.0f);
  RunFrames({0.125f});  // a quarter of the punch: 22.5 degrees of yaw
  EXPECT_NEAR(arm->LocalEulerAngles().y, 22.5f, 1e-3f);
  animator->SetLayerWeight(1, 0.5f);
  // The rotation left by the frame at full weight is cleared, so half of 45 degrees is measured
  // from no rotation. glm::quat takes w first, which makes this the identity.
  arm->SetLocalRotation(glm::quat(1, 0, 0, 0));
  RunFrames({0.125f});  // halfway (45 degrees) at half weight over the rest pose
  EXPECT_NEAR(arm->LocalEulerAngles().y, 22.5f, 1e-3f);
}

TEST_F(PlayerAnimatorTest, ACloneAnimatesItsOwnNodesWithTheSameController) {
  Node* tpl = engine.CreateNode("Tpl", &engine.TemplateRoot());
  tpl->AddComponent<Animator>()->controller = playerController;
  // The inner call makes Body under the template and the outer one puts Arm below it, the nesting
  // that the track paths need.
  Node* tplArm = engine.CreateNode("Arm", engine.CreateNode("Body", tpl));
  Node* clone = Instantiate(tpl);
  Animator* cloned = clone->GetComponent<Animator>();
  // A speed of 1 gives Walk the whole blend, so the clone's arm must reach Walk's scale of 3 while
  // the template's arm keeps 1.
  cloned->SetFloat("Speed", 1.0f);
  RunFrames({0.1f});
  EXPECT_FLOAT_EQ(clone->Find("Body/Arm")->LocalScale().x, 3.0f);
  EXPECT_FLOAT_EQ(tplArm->LocalScale().x, 1.0f);
  EXPECT_EQ(cloned->GetController(), tpl->GetComponent<Animator>()->GetController()) << "shared, not copied";
}

TEST_F(AnimatorTest, AMissingControllerIsReportedOnceAndCallsAreHarmless) {
  LogCapture capture;
  // The controller field takes a file path as well as the JSON text used elsewhere here.
  Animator* a = MakeAnimator("animators/missing.json");
  // The layer count is 0 when loading has failed. The calls and the frame that follow must not
  // report the missing file again.
  EXPECT_EQ(a->LayerCount(), 0);
  a->SetLayerWeight(1, 1.0f);
  a->SetLayerWeight(1, 1.0f);
  RunFrames({0.1f});
  EXPECT_EQ(capture.Count("animators/missing.json: cannot open the animator controller"), 1);
  EXPECT_EQ(capture.Count("SetLayerWeight without a controller"), 1);
  EXPECT_EQ(a->CurrentState(0), "");
}

}  // namespace
