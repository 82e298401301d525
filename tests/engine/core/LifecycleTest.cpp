/*
 * Drives an engine through frames, activations, clones and destroys, and checks which component
 * callbacks run and in what order. The evidence is mostly the static Recorder::log, to which
 * recorders add "label:Callback" lines; Take hands the lines over and empties the log, so a test
 * calls it to drop what its setup caused before the step it measures. Later tests cover the fixed
 * step, the clocks over long play, and the per-callback lists the engine keeps of its components.
 * Those lists must stay in creation order and hold no destroyed component.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/support/Recorder.h"

using ::testing::Test;

namespace {

// Notes where its node stands when it wakes.
class PlaceNote : public Component {
  PEL_COMPONENT(PlaceNote, Component)
  static inline std::vector<glm::vec3> seen;
  // Both callbacks run inside Instantiate, before the caller has the clone in hand, so the
  // positions go to a static list that can be read afterwards.
  void Awake() override { seen.push_back(node->Position()); }
  void OnEnable() override { seen.push_back(node->Position()); }
};

class LifecycleTest : public Test {
 protected:
  // The log is static and outlives each test's engine, so lines from an earlier test must go
  // first.
  void SetUp() override { Recorder::log.clear(); }
  Engine engine;

  // Nodes under TemplateRoot do not wake, so setting the label after AddComponent is early enough.
  // A clone carries the label over and logs "a:Awake", while its template logs nothing.
  Node* MakeTemplate(const std::string& label) {
    Node* tpl = engine.CreateNode("T" + label, &engine.TemplateRoot());
    tpl->AddComponent<Recorder>()->label = label;
    return tpl;
  }
  // Keeps the entries that end in the suffix, in log order: for "a:Start" and "Start" it compares
  // from index 7 - 5 = 2. The size test must come first, since the unsigned subtraction would wrap
  // for a shorter entry. A bare "Update" would also match LateUpdate and FixedUpdate.
  static std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : log)
      if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
    return out;
  }
};

TEST_F(LifecycleTest, InstantiateRunsAwakeAndOnEnableAtOnceAndStartBeforeFirstUpdate) {
  Node* a = MakeTemplate("a");
  Node* b = MakeTemplate("b");
  EXPECT_TRUE(Recorder::Take().empty()) << "templates never wake";

  Instantiate(a);
  EXPECT_EQ(Recorder::Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  Instantiate(b);
  engine.Frame(1.0f / 60.0f);
  const auto log = Recorder::Take();
  // Every object created before the frame has woken before any Start, and starts before its Update.
  EXPECT_EQ(Only(log, "Start"), (std::vector<std::string>{"a:Start", "b:Start"}));
  // Index of the first matching entry, or log.size() if there is none.
  const auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
  EXPECT_LT(pos("b:Start"), pos("a:Update"));
  EXPECT_LT(pos("a:Update"), pos("a:LateUpdate"));

  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Only(Recorder::Take(), "Start").empty()) << "Start runs once";
}

TEST_F(LifecycleTest, AClonePlacedAsItIsMadeWakesWhereItStandsAndAnInactiveOneStaysAsleep) {
  Node* tpl = engine.CreateNode("T", &engine.TemplateRoot());
  tpl->SetLocalPosition({5, 5, 5});
  tpl->AddComponent<PlaceNote>();
  Node* parent = engine.CreateNode("Parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  PlaceNote::seen.clear();
  const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
  // Position and rotation are meant in world space although a parent is given. Under a parent at
  // (10, 0, 0) with yaw 90, the world point (1, 2, 3) is the local point (-3, 2, -9). It has to be
  // in place before Awake, or the notes would show the template's own position.
  Node* clone = Instantiate(tpl, glm::vec3(1, 2, 3), turn, parent);
  ASSERT_EQ(clone->GetParent(), parent);
  ASSERT_EQ(PlaceNote::seen.size(), 2u);  // Awake and OnEnable
  for (const glm::vec3& p : PlaceNote::seen) EXPECT_LT(glm::length(p - glm::vec3(1, 2, 3)), 1e-5f);
  EXPECT_LT(glm::length(clone->Position() - glm::vec3(1, 2, 3)), 1e-5f);
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts.
  EXPECT_GT(std::abs(glm::dot(clone->Rotation(), turn)), 1.0f - 1e-6f);
  EXPECT_TRUE(clone->IsActive());

  // The clone takes over the template's own active flag, so this one must neither wake nor be
  // enabled.
  tpl->SetActive(false);
  PlaceNote::seen.clear();
  Node* asleep = Instantiate(tpl, glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(asleep->IsActive());
  EXPECT_TRUE(PlaceNote::seen.empty());
  EXPECT_LT(glm::length(asleep->Position() - glm::vec3(0, 1, 0)), 1e-6f);
}

TEST_F(LifecycleTest, FixedUpdateRunsBeforeUpdateInAFrame) {
  Instantiate(MakeTemplate("a"));
  engine.Frame(0.02f);
  // The first frame also brings Awake, OnEnable and Start. Dropping its log leaves a plain frame
  // of 0.02 s, which is one fixed step.
  Recorder::Take();
  engine.Frame(0.02f);
  EXPECT_EQ(Recorder::Take(), (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationReachesEveryComponentBelowAndAwakeRunsOnlyOnce) {
  Node* parent = engine.CreateNode("parent");
  Node* child = engine.CreateNode("child", parent);
  child->AddComponent<Recorder>();
  EXPECT_EQ(Recorder::Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));

  parent->SetActive(false);
  // Switching off the parent leaves the child's own flag set, which is why it comes back with the
  // parent, and with OnEnable alone.
  EXPECT_FALSE(child->IsActiveInHierarchy());
  EXPECT_TRUE(child->IsActive());
  EXPECT_EQ(Recorder::Take(), (std::vector<std::string>{"r:OnDisable"}));
  engine.Frame(0.02f);
  EXPECT_TRUE(Recorder::Take().empty()) << "inactive objects get no callbacks";

  parent->SetActive(true);
  EXPECT_EQ(Recorder::Take(), (std::vector<std::string>{"r:OnEnable"}));
}

TEST_F(LifecycleTest, AnObjectCreatedInactiveWakesOnItsFirstActivation) {
  Node* n = engine.CreateNode("n");
  // The node has to be inactive before the component is added; on an active node Awake would run
  // inside AddComponent.
  n->SetActive(false);
  n->AddComponent<Recorder>();
  EXPECT_TRUE(Recorder::Take().empty());
  n->SetActive(true);
  EXPECT_EQ(Recorder::Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsUpdates) {
  Node* n = engine.CreateNode("n");
  auto* r = n->AddComponent<Recorder>();
  engine.Frame(0.01f);
  Recorder::Take();
  r->SetEnabled(false);
  engine.Frame(0.01f);
  EXPECT_EQ(Recorder::Take(), (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheSubtree) {
  Node* parent = engine.CreateNode("parent");
  Node* child = engine.CreateNode("child", parent);
  child->AddComponent<Recorder>()->label = "c";
  // The raw pointers dangle once the frame has ended, so the checks go through Refs, which then
  // test false.
  Ref<Node> parentRef(parent), childRef(child);
  Ref<Recorder> recorderRef(child->GetComponent<Recorder>());
  Recorder::Take();

  Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the frame ends";
  engine.Frame(0.01f);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  const auto log = Recorder::Take();
  ASSERT_GE(log.size(), 2u);
  // Other callbacks of that frame may be logged before the removal, so only the last two entries
  // are fixed.
  EXPECT_EQ(log[log.size() - 2], "c:OnDisable");
  EXPECT_EQ(log.back(), "c:OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsScaledSeconds) {
  Ref<Node> n(engine.CreateNode("n"));
  Destroy(n.Get(), 1.0f);
  // Nine frames make 0.9 of the 1.0 s. The ten paused frames add nothing, the next 0.1 s brings
  // the sum to about 1.0, and the extra 0.01 s covers float rounding.
  for (int i = 0; i < 9; ++i) engine.Frame(0.1f);
  EXPECT_TRUE(n);
  Time::timeScale = 0.0f;
  for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
  EXPECT_TRUE(n) << "paused time does not count";
  Time::timeScale = 1.0f;
  engine.Frame(0.1f);
  engine.Frame(0.01f);
  EXPECT_FALSE(n);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheNode) {
  Node* n = engine.CreateNode("n");
  Ref<Recorder> r(n->AddComponent<Recorder>());
  Destroy(r.Get());
  engine.Frame(0.01f);
  EXPECT_FALSE(r);
  EXPECT_EQ(n->Components().size(), 0u);
}

TEST_F(LifecycleTest, CloneRemapsReferencesInsideTheTemplateAndKeepsOutsideOnes) {
  Node* outside = engine.CreateNode("outside");
  Node* tpl = engine.CreateNode("T", &engine.TemplateRoot());
  Node* inner = engine.CreateNode("inner", tpl);
  auto* r = tpl->AddComponent<Recorder>();
  // One reference to a child, one to the template itself and one to a node outside it. The first
  // two must point into the clone afterwards, the last must stay as it is.
  r->target = inner;
  r->targets = {Ref<Node>(tpl), Ref<Node>(outside)};
  r->number = 7;

  Node* clone = Instantiate(tpl);
  auto* copy = clone->GetComponent<Recorder>();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, r);
  EXPECT_EQ(copy->number, 7);
  EXPECT_EQ(copy->target.Get(), clone->Find("inner"));
  EXPECT_EQ(copy->targets[0].Get(), clone);
  EXPECT_EQ(copy->targets[1].Get(), outside);
  EXPECT_EQ(r->target.Get(), inner) << "the template is untouched";
}

TEST_F(LifecycleTest, InstantiatePlacesTheCloneUnderTheParentWithTheTemplateLocalTransform) {
  Node* tpl = engine.CreateNode("T", &engine.TemplateRoot());
  tpl->SetLocalPosition({1, 2, 3});
  Node* parent = engine.CreateNode("p");
  parent->SetLocalPosition({10, 0, 0});
  Node* clone = Instantiate(tpl, parent);
  EXPECT_EQ(clone->GetParent(), parent);
  EXPECT_EQ(clone->Position(), glm::vec3(11, 2, 3));
  EXPECT_TRUE(clone->IsActiveInHierarchy());
}

TEST_F(LifecycleTest, KeptAliveObjectsSurviveASceneUnload) {
  Node* kept = engine.CreateNode("kept");
  Node* gone = engine.CreateNode("gone");
  kept->AddComponent<Recorder>()->label = "k";
  gone->AddComponent<Recorder>()->label = "g";
  DontDestroyOnLoad(kept);
  Ref<Node> keptRef(kept), goneRef(gone);
  Recorder::Take();

  // Unloading destroys at once: the references are checked without a frame or a flush in between.
  engine.UnloadScene();
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(goneRef);
  EXPECT_EQ(Recorder::Take(), (std::vector<std::string>{"g:OnDisable", "g:OnDestroy"}));
  EXPECT_EQ(FindNode("kept"), kept);
}

// One run of equal frames. The steps expected are the whole fiftieths in frames * frameSeconds *
// timeScale: 3 frames of 0.01 s make 0.03 s, so one step runs and 0.01 s is carried over, while a
// single frame of 0.1 s has to run five.
struct StepCase {
  float frameSeconds;
  float timeScale;
  int frames;
  int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, RunsOneStepPerFiftiethOfScaledTime) {
  Engine engine;
  Node* n = engine.CreateNode("n");
  n->AddComponent<Recorder>();
  engine.Frame(0.0f);  // starts the recorder
  Recorder::Take();
  const StepCase c = GetParam();
  Time::timeScale = c.timeScale;
  for (int i = 0; i < c.frames; ++i) engine.Frame(c.frameSeconds);
  const auto log = Recorder::Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "r:FixedUpdate"), c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(StepCase{1.0f / 60.0f, 1.0f, 60, 50}, StepCase{0.02f, 1.0f, 10, 10},
                                           StepCase{0.1f, 1.0f, 1, 5}, StepCase{0.01f, 1.0f, 3, 1},
                                           StepCase{0.02f, 0.5f, 10, 5}, StepCase{0.1f, 0.0f, 20, 0},
                                           StepCase{1.0f / 60.0f, 2.0f, 30, 50}));

// Three days in, a float sum of 1/60 s frames would stand still or jump by whole ulps; the
// clocks are kept in double and the floats rounded from them.
TEST(Clock, KeepsItsPaceAfterDaysOfPlay) {
  Engine engine;
  // Near 259200 s neighbouring floats lie 1/64 s apart. A float clock adding 1/60 s would round
  // each frame to 1/64 s and gain 9.375 s over 600 frames instead of 10. The 0.04 tolerance on the
  // float clocks allows for their rounding, but not for such a drift.
  Time::timeAsDouble = Time::unscaledTimeAsDouble = 3 * 86400.0;
  for (int i = 0; i < 600; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_NEAR(Time::timeAsDouble, 3 * 86400.0 + 10.0, 1e-6);
  EXPECT_NEAR(Time::time, 3 * 86400.0f + 10.0f, 0.04f);
  EXPECT_NEAR(Time::unscaledTime, 3 * 86400.0f + 10.0f, 0.04f);
}

}  // namespace

namespace {

class OnlyLate : public Component {
  PEL_COMPONENT(OnlyLate, Component)
  void LateUpdate() override {}
};
class MiddleBase : public Component {
  PEL_ABSTRACT_COMPONENT(MiddleBase, Component)
  void FixedUpdate() override {}
};
// Overrides nothing itself, so its FixedUpdate bit can only come from the base.
class FromMiddle : public MiddleBase {
  PEL_COMPONENT(FromMiddle, MiddleBase)
};

// The frame visits a component only in the callbacks its class overrides, directly or through a base.
static_assert(ComponentCallbacks::MaskOf<OnlyLate>() == ComponentCallbacks::lateUpdate);
static_assert(ComponentCallbacks::MaskOf<FromMiddle>() == ComponentCallbacks::fixedUpdate);
static_assert(ComponentCallbacks::MaskOf<Recorder>() == ComponentCallbacks::all);

TEST(Dispatch, ComponentsLeaveEveryListWhenDestroyed) {
  Engine engine;
  Recorder::log.clear();
  Node* a = engine.CreateNode("a");
  a->AddComponent<OnlyLate>();
  a->AddComponent<Recorder>()->label = "x";
  Node* b = engine.CreateNode("b");
  b->AddComponent<Recorder>()->label = "y";
  engine.Frame(0.02f);
  // The node stays until this next frame ends and may still log in it, so the log is cleared again
  // before the frame that counts.
  Destroy(a);
  engine.Frame(0.02f);
  Recorder::log.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(Recorder::log, (std::vector<std::string>{"y:FixedUpdate", "y:Update", "y:LateUpdate"}));
  EXPECT_EQ(engine.ComponentCount(), 1u);
}

// Destroys in any pattern (first, last, every other, almost all) leave the survivors in
// creation order in every list, and their nodes in their order among siblings.
TEST(Dispatch, SurvivorsOfManyDestroysKeepTheirOrder) {
  struct Pattern {
    const char* name;
    bool (*doomed)(int i);
  };
  // Indices run from 0 to 39, so i % 13 == 5 spares 5, 18 and 31.
  const Pattern patterns[] = {{"first", [](int i) { return i == 0; }},
                              {"last", [](int i) { return i == 39; }},
                              {"everyOther", [](int i) { return i % 2 == 0; }},
                              {"allButThree", [](int i) { return i % 13 != 5; }}};
  for (const Pattern& p : patterns) {
    Engine engine;
    Recorder::log.clear();
    Node* holder = engine.CreateNode("holder");
    std::vector<Node*> nodes;
    for (int i = 0; i < 40; ++i) {
      nodes.push_back(engine.CreateNode(std::to_string(i), holder));
      nodes.back()->AddComponent<Recorder>()->label = std::to_string(i);
    }
    for (int i = 0; i < 40; ++i)
      if (p.doomed(i)) Destroy(nodes[size_t(i)]);
    // Carries out the queued destroys without running a frame, so no callbacks of a frame mix in.
    engine.FlushDestroys();
    std::vector<std::string> expected, children;
    for (int i = 0; i < 40; ++i)
      if (!p.doomed(i)) expected.push_back(std::to_string(i) + ":Update");
    for (int i = 0; i < holder->ChildCount(); ++i) {
      // The suffix is added only so that one expected list serves for both the children and the
      // update log.
      children.push_back(holder->GetChild(i)->name + ":Update");
      EXPECT_EQ(holder->GetChild(i)->GetSiblingIndex(), i) << p.name;
    }
    EXPECT_EQ(children, expected) << p.name;
    EXPECT_EQ(engine.ComponentCount(), expected.size()) << p.name;
    engine.RunUpdates();
    std::vector<std::string> updates;
    // The colon matters: it keeps "LateUpdate" and "FixedUpdate" lines out.
    for (const auto& line : Recorder::log)
      if (line.ends_with(":Update")) updates.push_back(line);
    EXPECT_EQ(updates, expected) << p.name;
  }
}

// Compaction moves the survivors down their lists; each must still be found where it now
// stands when it is destroyed in turn, or the list keeps a pointer to a freed component.
TEST(Dispatch, ASurvivorMovedByCompactionLeavesWhenDestroyedLater) {
  Engine engine;
  Recorder::log.clear();
  std::vector<Node*> nodes;
  for (int i = 0; i < 16; ++i) {
    nodes.push_back(engine.CreateNode(std::to_string(i)));
    nodes.back()->AddComponent<Recorder>()->label = std::to_string(i);
  }
  for (int i = 0; i < 4; ++i) Destroy(nodes[size_t(i)]);  // enough gaps to compact
  engine.FlushDestroys();
  // After the first four have gone, 15 is the last entry and 9 lies in the middle, so both an end
  // and an inner place are looked up again. That leaves 16 - 4 - 2 = 10 components: 4 to 14
  // without 9.
  Destroy(nodes[15]);
  Destroy(nodes[9]);
  engine.FlushDestroys();
  ASSERT_EQ(engine.ComponentCount(), 10u);
  Recorder::log.clear();
  engine.RunUpdates();
  std::vector<std::string> expected;
  for (int i = 4; i < 15; ++i)
    if (i != 9) expected.push_back(std::to_string(i) + ":Update");
  std::vector<std::string> updates;
  for (const auto& line : Recorder::log)
    if (line.ends_with(":Update")) updates.push_back(line);
  EXPECT_EQ(updates, expected);
}

}  // namespace
