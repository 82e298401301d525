/*
 * Manages who owns a coroutine's frame and passes start and stop requests to the current
 * RoutineSystem. A Routine owns its suspended frame until Release hands it over, after which its
 * destructor frees nothing. StartRoutine checks the owner before giving the routine to the system,
 * and the handle it returns holds just an id that is looked up on each query.
 */
#include "engine/routine/Routine.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Node.h"
#include "engine/routine/RoutineSystem.h"

// Per-frame code does not throw; one that does anyway ends its routine, with a log line,
// rather than taking the frame loop down.
void Routine::promise_type::unhandled_exception() {
  try {
    // The coroutine calls this from inside its own catch block, so a bare throw raises the same
    // exception again and lets its type be told apart.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine ended by an exception");
  }
}

// The source is emptied so that only one object destroys the frame.
Routine::Routine(Routine&& other) noexcept : frame(other.frame) { other.frame = {}; }

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame held until now would leak if it were overwritten.
    if (frame) frame.destroy();
    frame = other.frame;
    other.frame = {};
  }
  return *this;
}

Routine::~Routine() {
  if (frame) frame.destroy();
}

Routine::Frame Routine::Release() {
  Frame out = frame;
  frame = {};
  return out;
}

bool RoutineHandle::IsRunning() const {
  // Id 0 marks a handle whose start failed or that was never assigned.
  RoutineSystem* system = id ? RoutineSystem::Current() : nullptr;
  return system && system->IsRunning(id);
}

// On every early return the parameter's destructor frees the frame, and none of the body has run
// because routines begin suspended.
RoutineHandle StartRoutine(Component* owner, std::string name, Routine routine) {
  if (!owner) {
    Debug::LogError("StartRoutine: no owner for routine \"" + name + "\"");
    return {};
  }
  if (!owner->IsEnabled() || !owner->node || !owner->node->IsActiveInHierarchy()) {
    Debug::LogError("StartRoutine: routine \"" + name + "\" not started: its component on \"" +
                    (owner->node ? owner->node->name : std::string()) + "\" is inactive");
    return {};
  }
  RoutineSystem* system = RoutineSystem::Current();
  if (!system) {
    Debug::LogError("StartRoutine: no engine is running");
    return {};
  }
  return RoutineHandle(system->Start(*owner, std::move(name), std::move(routine)));
}

RoutineHandle StartRoutine(Component* owner, Routine routine) { return StartRoutine(owner, std::string(), std::move(routine)); }

void StopRoutine(Component* owner, std::string_view name) {
  RoutineSystem* system = RoutineSystem::Current();
  if (owner && system) system->Stop(*owner, name);
}

void StopRoutine(RoutineHandle routine) {
  RoutineSystem* system = RoutineSystem::Current();
  if (system) system->Stop(routine.Id());
}

void StopAllRoutines(Component* owner) {
  RoutineSystem* system = RoutineSystem::Current();
  if (owner && system) system->StopAll(*owner);
}

bool NestedRoutine::await_suspend(Routine::Frame parent) {
  RoutineSystem* system = RoutineSystem::Current();
  // True keeps the parent suspended; false lets it go on at once.
  return system ? system->StartNested(parent, std::move(child)) : true;
}
