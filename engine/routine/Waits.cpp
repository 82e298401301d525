/*
 * Fills the wait record in a suspended routine's promise, which RoutineSystem::CheckWait reads in
 * later frames to decide when to resume it.
 */
#include "engine/routine/Waits.h"

#include "engine/core/Time.h"
#include "engine/scenefile/SceneManager.h"

namespace {

void Begin(Routine::Frame routine, RoutineWait::Kind kind) {
  RoutineWait& wait = routine.promise().wait;
  // Clears the whole record, so Begin has to run before the caller stores seconds, a condition or
  // a routine id.
  wait = RoutineWait{};
  wait.kind = kind;
  wait.frame = Time::frameCount;
}

}  // namespace

void WaitForSeconds::await_suspend(Routine::Frame routine) const {
  Begin(routine, RoutineWait::Kind::seconds);
  routine.promise().wait.seconds = seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Frame routine) const {
  Begin(routine, RoutineWait::Kind::realtimeSeconds);
  routine.promise().wait.seconds = seconds;
}

void NextFrame::await_suspend(Routine::Frame routine) const { Begin(routine, RoutineWait::Kind::nextFrame); }

void WaitUntil::await_suspend(Routine::Frame routine) {
  Begin(routine, RoutineWait::Kind::condition);
  routine.promise().wait.condition = std::move(condition);
}

void WaitForRoutine::await_suspend(Routine::Frame waiting) const {
  Begin(waiting, RoutineWait::Kind::routine);
  waiting.promise().wait.routine = routine.Id();
}

WaitUntil WaitForOperation(std::shared_ptr<AsyncOperation> operation) {
  // The lambda's copy of the pointer keeps the operation alive for as long as the routine waits; a
  // null operation counts as done.
  return WaitUntil([operation] { return !operation || operation->isDone; });
}
