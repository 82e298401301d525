/*
 * Passes static calls on to the current engine's InputSystem, which holds all the state; nothing
 * is kept here, and the system is looked up again on each call. Reads return what its last
 * snapshot stored, while pushes join the queue that its next snapshot drains, so a push does not
 * show in a read made right after it. LoadScript parses a whole file first and hands its events
 * over only when every line is valid.
 */
#include "engine/input/Input.h"

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

bool Input::GetPointerDown() {
  const InputSystem* s = InputSystem::Get();
  return s && s->PointerDown();
}

bool Input::GetPointer() {
  const InputSystem* s = InputSystem::Get();
  return s && s->PointerHeld();
}

bool Input::GetPointerUp() {
  const InputSystem* s = InputSystem::Get();
  return s && s->PointerUp();
}

glm::vec2 Input::PointerPosition() {
  const InputSystem* s = InputSystem::Get();
  return s ? s->PointerPosition() : glm::vec2(0.0f);
}

bool Input::GetKeyDown(std::string_view key) {
  const InputSystem* s = InputSystem::Get();
  return s && s->KeyDown(key);
}

bool Input::GetKey(std::string_view key) {
  const InputSystem* s = InputSystem::Get();
  return s && s->KeyHeld(key);
}

bool Input::GetKeyUp(std::string_view key) {
  const InputSystem* s = InputSystem::Get();
  return s && s->KeyUp(key);
}

void Input::PushPointer(PointerAction action, float x, float y) {
  if (InputSystem* s = InputSystem::Get())
    s->Push(InputEvent::Pointer(action, {x, y}));
}

void Input::PushPointer(PointerAction action) {
  if (InputSystem* s = InputSystem::Get()) s->Push(InputEvent::Pointer(action));
}

// The generated mark keeps the event from the tap, while the snapshot applies it like any other.
void Input::PushGeneratedPointer(PointerAction action, float x, float y) {
  InputEvent event = InputEvent::Pointer(action, {x, y});
  event.generated = true;
  if (InputSystem* s = InputSystem::Get()) s->Push(std::move(event));
}

void Input::PushGeneratedPointer(PointerAction action) {
  InputEvent event = InputEvent::Pointer(action);
  event.generated = true;
  if (InputSystem* s = InputSystem::Get()) s->Push(std::move(event));
}

void Input::PushKey(std::string_view key, bool down) {
  if (InputSystem* s = InputSystem::Get())
    s->Push(InputEvent::Key(std::string(key), down));
}

std::optional<std::string> Input::LoadScript(const std::string& path) {
  InputSystem* system = InputSystem::Get();
  if (!system) return path + ": no engine to play the input script into";
  std::vector<ScriptedInput> events;
  // Parsing into a local list means a faulty line leaves the system's script as it was.
  if (auto error = InputScript::ParseFile(path, events)) return error;
  system->AddScript(std::move(events));
  return std::nullopt;
}
