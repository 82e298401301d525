/*
 * Collects pushed and scripted events in one queue and turns them into the per-frame state that
 * reads see. BeginFrame first moves due script events to the queue's end, then clears the press
 * and release marks and applies the queue in order until an event has to wait. The held keys, the
 * held pointer and its position last from frame to frame.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

PEL_REGISTER_SYSTEM(InputSystem, SystemOrder::input);

namespace {

// Applied both when storing and when asking, so a query for "space" finds "Space".
std::string KeyName(std::string_view key) {
  std::string name(key);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

InputSystem* InputSystem::Get() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::Push(InputEvent event) { queue.push_back(std::move(event)); }

void InputSystem::AddScript(std::vector<ScriptedInput> events) {
  script.insert(script.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  // Only the part not yet played is sorted, since scriptNext is an index into this list; a stable
  // sort keeps events of one frame in the order they were added.
  std::stable_sort(script.begin() + static_cast<std::ptrdiff_t>(scriptNext), script.end(),
                   [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
}

void InputSystem::BeginFrame() {
  PlayScript(Time::frameCount);
  TakeSnapshot();
}

// Events of frames already past (a script added late) play now rather than never.
void InputSystem::PlayScript(int frame) {
  while (scriptNext < script.size() && script[scriptNext].frame <= frame) {
    const InputEvent& event = script[scriptNext].event;
    if (event.kind == InputEvent::Kind::key) {
      // A scripted key is a press and a release within its frame.
      Push(InputEvent::Key(event.key, true));
      Push(InputEvent::Key(event.key, false));
    } else {
      Push(event);
    }
    ++scriptNext;
  }
}

void InputSystem::TakeSnapshot() {
  pointerDown = false;
  pointerUp = false;
  keysDown.clear();
  keysUp.clear();
  // The first event that must wait holds back all those behind it, keys included, which preserves
  // their order.
  while (!queue.empty() && Apply(queue.front())) {
    if (tap && !queue.front().generated) tap(queue.front());
    queue.pop_front();
  }
}

bool InputSystem::Apply(const InputEvent& event) {
  if (event.kind == InputEvent::Kind::key) {
    ApplyKey(event);
    return true;
  }
  // With "down" and "up" queued together, frame 5 takes the press and frame 6 the release, once
  // pointerDown has been cleared.
  if (event.action == PointerAction::up && pointerDown) return false;
  ApplyPointer(event);
  return true;
}

// A press while held only moves the pointer; a release while not held is dropped.
void InputSystem::ApplyPointer(const InputEvent& event) {
  if (event.hasPosition) pointerPosition = event.position;
  if (event.action == PointerAction::down && !pointerHeld) {
    pointerHeld = true;
    pointerDown = true;
  } else if (event.action == PointerAction::up && pointerHeld) {
    pointerHeld = false;
    pointerUp = true;
  }
}

// A repeated press of a held key adds nothing to keysDown. Unlike the pointer, a key can go down
// and up in one snapshot: both marks are then set and it is no longer held.
void InputSystem::ApplyKey(const InputEvent& event) {
  std::string name = KeyName(event.key);
  if (event.keyDown) {
    if (keysHeld.insert(name).second) keysDown.insert(std::move(name));
  } else if (keysHeld.erase(name) > 0) {
    keysUp.insert(std::move(name));
  }
}

bool InputSystem::KeyDown(std::string_view key) const { return keysDown.count(KeyName(key)) > 0; }
bool InputSystem::KeyHeld(std::string_view key) const { return keysHeld.count(KeyName(key)) > 0; }
bool InputSystem::KeyUp(std::string_view key) const { return keysUp.count(KeyName(key)) > 0; }
