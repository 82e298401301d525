#pragma once
#include <functional>
#include <memory>

#include "engine/routine/Routine.h"

struct AsyncOperation;

// What a routine can co_await. Every wait lasts at least until the next frame's routine pass;
// a wait for a routine that has already ended goes on at once.

// Scaled seconds: frozen while the time scale is 0.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Frame routine) const;
  void await_resume() const noexcept {}
};

// Real seconds, whatever the time scale: for waits that must run out during a pause.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Frame routine) const;
  void await_resume() const noexcept {}
};

// The next frame. Counts frames, not time, so it goes on during a pause too.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Frame routine) const;
  void await_resume() const noexcept {}
};

// Checks the condition once a frame from the next frame on, paused or not.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Frame routine);
  void await_resume() const noexcept {}
};

// Until another started routine has returned or been stopped.
struct WaitForRoutine {
  explicit WaitForRoutine(RoutineHandle r) : routine(r) {}
  RoutineHandle routine;
  bool await_ready() const { return !routine.IsRunning(); }
  void await_suspend(Routine::Frame waiting) const;
  void await_resume() const noexcept {}
};

// Until an asynchronous operation (a scene load) reports that it is done.
WaitUntil WaitForOperation(std::shared_ptr<AsyncOperation> operation);
