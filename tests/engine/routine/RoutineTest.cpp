/*
 * Checks when routines start, resume, stop and free their coroutine frames, by stepping an engine
 * frame by frame and comparing a text log. A test passes a coroutine made by a Scripted method to
 * StartRoutine, then calls Run to advance time. The coroutine logs lines stamped with the frame
 * number, and a FrameGuard local counts its end. Log and counter are static, so SetUp resets both
 * before a test body. Routines started from the test body before Run begin at frame 0; those
 * started through onStart begin in frame 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scenefile/SceneManager.h"
#include "engine/tween/Tween.h"

namespace {

// Counts coroutine frames as they are freed: one lives in every routine below.
struct FrameGuard {
  static inline int freed = 0;
  // Runs when the body returns or throws, and also when a suspended frame is destroyed, because a
  // coroutine's locals die with its frame. A stopped routine therefore counts just like a finished
  // one.
  ~FrameGuard() { ++freed; }
};

// A component whose routines write "what@frame" lines, so tests read when each step ran.
class Scripted : public Component {
  PEL_COMPONENT(Scripted, Component)
  static inline std::vector<std::string> log;
  // Must be set before the first frame, since Start reads it once and does nothing when it is
  // empty.
  std::function<void(Scripted&)> onStart;

  void Start() override {
    if (onStart) onStart(*this);
  }
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount)); }

  // The label is taken by value so that the coroutine frame owns it across the wait. A reference
  // to the caller's temporary string would dangle by the time ":end" is logged.
  Routine Wait(std::string label, float seconds) {
    FrameGuard guard;
    Note(label + ":start");
    co_await WaitForSeconds(seconds);
    Note(label + ":end");
  }
  Routine WaitRealtime(float seconds) {
    FrameGuard guard;
    co_await WaitForSecondsRealtime(seconds);
    Note("realtime:end");
  }
  // Logs before it waits, so Ticks(3) started at frame 0 writes at frames 0, 1 and 2, and needs a
  // resume on frame 3 to leave the loop and finish.
  Routine Ticks(int count) {
    FrameGuard guard;
    for (int i = 0; i < count; ++i) {
      Note("tick");
      co_await NextFrame();
    }
  }
  Routine Until(std::function<bool()> condition) {
    FrameGuard guard;
    co_await WaitUntil(std::move(condition));
    Note("until:end");
  }
  // Awaits the child directly instead of starting it, so the child has no name or handle of its
  // own and lives or dies with this routine.
  Routine Parent(float childSeconds) {
    FrameGuard guard;
    Note("parent:start");
    co_await Wait("child", childSeconds);
    Note("parent:end");
  }
  // Holds no FrameGuard, so a test that nests it counts the parent's frame alone.
  Routine Instant() {
    Note("instant");
    co_return;
  }
  Routine ParentOfInstant() {
    FrameGuard guard;
    co_await Instant();
    Note("parent:end");
  }
  Routine WaitsFor(RoutineHandle other) {
    FrameGuard guard;
    co_await WaitForRoutine(other);
    Note("waiter:end");
  }
  // Asks for its own stop while it is still executing. The frame cannot be destroyed under running
  // code, so the stop takes effect at the co_await.
  Routine StopsItself() {
    FrameGuard guard;
    StopAllRoutines(this);
    Note("runs on to its wait");
    co_await NextFrame();
    Note("never");
  }
  Routine DeactivatesItsNode() {
    FrameGuard guard;
    co_await NextFrame();
    node->SetActive(false);
    co_await NextFrame();
    Note("never");
  }
  // Has no end of its own: it rewrites x on every resume and keeps the current y and z.
  Routine HoldsX(float x) {
    for (;;) {
      node->SetLocalPosition({x, node->LocalPosition().y, node->LocalPosition().z});
      co_await NextFrame();
    }
  }
  Routine WaitsForLoad(std::shared_ptr<AsyncOperation> load) {
    co_await WaitForOperation(load);
    Note("loaded");
  }
  // The token parameter is copied into the frame when the coroutine is created, before its body
  // runs. Its use count therefore reveals a freed frame even if the body never started, where a
  // FrameGuard local would not yet exist.
  Routine Holds(std::shared_ptr<int> token) {
    co_await NextFrame();
    Note(std::to_string(*token));
  }
  Routine Throws() {
    FrameGuard guard;
    co_await NextFrame();
    throw std::runtime_error("broken");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scripted::log.clear();
    FrameGuard::freed = 0;
  }
  // Must stay the first member: node and s are created from it by their initialisers, which run in
  // declaration order.
  Engine engine;
  Node* node = engine.CreateNode("n");
  Scripted* s = node->AddComponent<Scripted>();

  // With the default step, n frames advance unscaled time by n * 0.1 s, which is how the expected
  // frame numbers below are worked out.
  void Run(int frames, float seconds = 0.1f) {
    for (int i = 0; i < frames; ++i) engine.Frame(seconds);
  }
  static std::vector<std::string> Log() { return Scripted::log; }
  using Lines = std::vector<std::string>;
};

TEST_F(RoutineTest, StartedInStartItRunsToItsFirstWaitAtOnce) {
  s->onStart = [](Scripted& self) {
    StartRoutine(&self, "LoadingRoutine", self.Wait("r", 0.5f));
    self.Note("after StartRoutine");
  };
  Run(1);
  EXPECT_EQ(Log(), (Lines{"r:start@1", "after StartRoutine@1"}));
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFrameItsTimeIsReached) {
  s->onStart = [](Scripted& self) { StartRoutine(&self, "r", self.Wait("r", 0.5f)); };
  Run(10);
  // Started at 0.1 s (frame 1); 0.6 s is reached on frame 6.
  EXPECT_EQ(Log(), (Lines{"r:start@1", "r:end@6"}));
  EXPECT_EQ(FrameGuard::freed, 1);
}

TEST_F(RoutineTest, WaitForSecondsFollowsScaledTime) {
  // Each 0.1 s frame now adds 0.2 s of scaled time: 0.4 s after frame 2 is short of 0.5 s, and 0.6
  // s after frame 3 passes it.
  Time::timeScale = 2.0f;
  StartRoutine(s, "r", s->Wait("r", 0.5f));
  Run(4);
  EXPECT_EQ(Log(), (Lines{"r:start@0", "r:end@3"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesSecondsButNotRealtimeWaits) {
  StartRoutine(s, "r", s->Wait("r", 0.3f));
  StartRoutine(s, "real", s->WaitRealtime(0.3f));
  Run(1);
  // Scaled time stays at the 0.1 s gained in frame 1, while real time reaches 0.3 s on frame 3.
  // After the scale returns to 1, frames 12 and 13 add the missing 0.2 s, hence "r:end@13".
  Time::timeScale = 0.0f;
  Run(10);
  EXPECT_EQ(Log(), (Lines{"r:start@0", "realtime:end@3"}));
  Time::timeScale = 1.0f;
  Run(2);
  EXPECT_EQ(Log().back(), "r:end@13");
}

TEST_F(RoutineTest, NextFrameResumesOnEachFollowingFrame) {
  StartRoutine(s, "ticks", s->Ticks(3));
  Run(5);
  EXPECT_EQ(Log(), (Lines{"tick@0", "tick@1", "tick@2"}));
  EXPECT_EQ(FrameGuard::freed, 1);
}

TEST_F(RoutineTest, WaitUntilChecksOnceAFrameFromTheNextFrame) {
  int checks = 0;
  // The third check, on frame 3, returns true. The count staying at 3 after five frames shows that
  // the condition is not called again once met.
  StartRoutine(s, "until", s->Until([&] { return ++checks == 3; }));
  EXPECT_EQ(checks, 0);
  Run(5);
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(Log(), (Lines{"until:end@3"}));
}

TEST_F(RoutineTest, StopRoutineByNameStopsOnlyThatNameAndFreesItsFrame) {
  StartRoutine(s, "TextHide", s->Wait("a", 0.5f));
  StartRoutine(s, "TextHide", s->Wait("b", 0.5f));
  StartRoutine(s, "other", s->Wait("c", 0.5f));
  Run(2);
  StopRoutine(s, "TextHide");
  EXPECT_EQ(FrameGuard::freed, 2) << "freed at once, not at the end of the frame";
  Run(10);
  EXPECT_EQ(Log(), (Lines{"a:start@0", "b:start@0", "c:start@0", "c:end@5"}));
}

TEST_F(RoutineTest, RestartingByNameCountsTheWaitFromTheLastStart) {
  // On the first call there is no routine of that name yet, so the stop must tolerate finding
  // nothing. The second call comes at 0.3 s, which moves the end to 0.8 s, frame 8.
  auto restart = [&] {
    StopRoutine(s, "TextHide");
    StartRoutine(s, "TextHide", s->Wait("hide", 0.5f));
  };
  restart();
  Run(3);
  restart();
  Run(10);
  EXPECT_EQ(Log(), (Lines{"hide:start@0", "hide:start@3", "hide:end@8"}));
}

TEST_F(RoutineTest, StopByHandleStopsThatRoutine) {
  RoutineHandle h = StartRoutine(s, s->Wait("a", 0.5f));
  EXPECT_TRUE(h.IsRunning());
  StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  Run(10);
  EXPECT_EQ(Log(), (Lines{"a:start@0"}));
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsEveryRoutineForGood) {
  Node* parent = engine.CreateNode("parent");
  node->SetParent(parent);
  StartRoutine(s, "a", s->Wait("a", 0.3f));
  StartRoutine(s, "b", s->Ticks(10));
  Run(1);
  // The node itself is untouched; it becomes inactive through its parent, and that alone must stop
  // its routines.
  parent->SetActive(false);
  EXPECT_EQ(FrameGuard::freed, 2);
  parent->SetActive(true);
  Run(10);
  EXPECT_EQ(Log(), (Lines{"a:start@0", "tick@0", "tick@1"}));
}

TEST_F(RoutineTest, DisablingTheComponentStopsItsRoutines) {
  StartRoutine(s, "a", s->Wait("a", 0.3f));
  s->SetEnabled(false);
  EXPECT_EQ(FrameGuard::freed, 1);
}

TEST_F(RoutineTest, DestroyingTheComponentOrItsNodeStopsAndFreesItsRoutines) {
  Node* other = engine.CreateNode("other");
  auto* t = other->AddComponent<Scripted>();
  StartRoutine(s, "a", s->Wait("a", 0.3f));
  StartRoutine(t, "b", t->Wait("b", 0.3f));
  Destroy(s);
  Destroy(other);
  Run(10);
  EXPECT_EQ(Log(), (Lines{"a:start@0", "b:start@0"}));
  EXPECT_EQ(FrameGuard::freed, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentLogsAndFreesTheRoutine) {
  node->SetActive(false);
  LogCapture capture;
  auto token = std::make_shared<int>(7);  // the frame keeps a copy while it exists
  RoutineHandle h = StartRoutine(s, "LoadingRoutine", s->Holds(token));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(capture.Contains("\"LoadingRoutine\" not started"));
  EXPECT_EQ(token.use_count(), 1) << "the frame is freed";
  node->SetActive(true);
  Run(2);
  EXPECT_TRUE(Log().empty()) << "its body never ran";
}

TEST_F(RoutineTest, ANestedRoutineRunsInsideItsParentAndTheParentGoesOnTheSameFrame) {
  StartRoutine(s, "p", s->Parent(0.3f));
  Run(5);
  EXPECT_EQ(Log(), (Lines{"parent:start@0", "child:start@0", "child:end@3", "parent:end@3"}));
  EXPECT_EQ(FrameGuard::freed, 2);
}

TEST_F(RoutineTest, ANestedRoutineThatNeverWaitsReturnsAtOnce) {
  StartRoutine(s, "p", s->ParentOfInstant());
  EXPECT_EQ(Log(), (Lines{"instant@0", "parent:end@0"}));
  EXPECT_EQ(FrameGuard::freed, 1);
}

TEST_F(RoutineTest, StoppingAParentStopsTheRoutineRunningInsideIt) {
  RoutineHandle parent = StartRoutine(s, "p", s->Parent(0.3f));
  // Both guards are counted, because destroying the parent's frame must also destroy the child
  // suspended inside it.
  StopRoutine(parent);
  Run(5);
  EXPECT_EQ(Log(), (Lines{"parent:start@0", "child:start@0"}));
  EXPECT_EQ(FrameGuard::freed, 2);
}

TEST_F(RoutineTest, WaitForRoutineGoesOnWhenTheOtherReturnsOrIsStopped) {
  RoutineHandle slow = StartRoutine(s, s->Wait("slow", 0.2f));
  StartRoutine(s, s->WaitsFor(slow));
  Run(3);
  EXPECT_EQ(Log(), (Lines{"slow:start@0", "slow:end@2", "waiter:end@2"}));

  Scripted::log.clear();
  RoutineHandle stopped = StartRoutine(s, s->Wait("stopped", 5.0f));
  StartRoutine(s, s->WaitsFor(stopped));
  // The wait of 5 s could not end within these frames, so the waiter can go on at frame 4 only
  // because of the stop.
  StopRoutine(stopped);
  Run(2);
  EXPECT_EQ(Log(), (Lines{"stopped:start@3", "waiter:end@4"}));
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  StartRoutine(s, "self", s->StopsItself());
  Run(3);
  EXPECT_EQ(Log(), (Lines{"runs on to its wait@0"}));
  EXPECT_EQ(FrameGuard::freed, 1);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnNodeEndsSafely) {
  StartRoutine(s, "off", s->DeactivatesItsNode());
  Run(3);
  EXPECT_FALSE(node->IsActive());
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(FrameGuard::freed, 1);
}

TEST_F(RoutineTest, RoutinesResumeBeforeTweensInTheFrame) {
  StartRoutine(s, "hold", s->HoldsX(5.0f));
  // Created after HoldsX has already written 5 at frame 0. Halfway through the second the tween
  // gives 5 + (1 - 5) * 0.5 = 3; were routines resumed after tweens, x would read 5.
  Tween::MoveLocal(node, {1, 0, 0}, 1.0f);
  Run(5);
  // The tween read its start (5) after the routine wrote it, and writes after it every frame.
  EXPECT_NEAR(node->LocalPosition().x, 3.0f, 1e-4f);
}

TEST_F(RoutineTest, WaitForOperationGoesOnOnceTheOperationIsDone) {
  auto load = std::make_shared<AsyncOperation>();
  StartRoutine(s, "LoadingRoutine", s->WaitsForLoad(load));
  Run(3);
  EXPECT_TRUE(Log().empty());
  // Set by hand between frames 3 and 4 in place of a real load, so the waiter notices it on frame
  // 4.
  load->isDone = true;
  Run(1);
  EXPECT_EQ(Log(), (Lines{"loaded@4"}));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutineWithALogLine) {
  LogCapture capture;
  StartRoutine(s, "bad", s->Throws());
  StartRoutine(s, "good", s->Ticks(3));
  // The throw comes on frame 1, and the good routine needs frame 3 to finish, so both guards are
  // counted only if the exception left the other routine running.
  Run(3);
  EXPECT_TRUE(capture.Contains("broken"));
  EXPECT_EQ(FrameGuard::freed, 2);
  EXPECT_EQ(Log(), (Lines{"tick@0", "tick@1", "tick@2"}));
}

}  // namespace
