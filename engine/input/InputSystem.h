#pragma once
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"

// Owns the queue of raw input events and the snapshot that Input reads. At the start of
// each frame it adds the script's events for that frame to the queue, then takes the
// snapshot. One pointer press per frame: a release that follows a press of the same frame
// waits for the next frame, so every press is seen held for at least one frame.
class InputSystem : public EngineSystem {
 public:
  static InputSystem* Get();  // the current engine's, or null

  void Push(InputEvent event);
  void AddScript(std::vector<ScriptedInput> events);  // sorted by frame already
  void BeginFrame() override;
  // Called with every event the snapshot takes in, in order, but those the program made
  // itself (a session recorder listens here). Empty: none.
  void SetTap(std::function<void(const InputEvent&)> listener) { tap = std::move(listener); }

  bool PointerDown() const { return pointerDown; }
  bool PointerHeld() const { return pointerHeld; }
  bool PointerUp() const { return pointerUp; }
  glm::vec2 PointerPosition() const { return pointerPosition; }
  bool KeyDown(std::string_view key) const;
  bool KeyHeld(std::string_view key) const;
  bool KeyUp(std::string_view key) const;

 private:
  void PlayScript(int frame);
  void TakeSnapshot();
  bool Apply(const InputEvent& event);  // false: the event waits for the next frame
  void ApplyPointer(const InputEvent& event);
  void ApplyKey(const InputEvent& event);

  std::function<void(const InputEvent&)> tap;
  std::deque<InputEvent> queue;
  std::vector<ScriptedInput> script;
  size_t scriptNext = 0;
  bool pointerDown = false;
  bool pointerHeld = false;
  bool pointerUp = false;
  glm::vec2 pointerPosition{0.0f};
  std::set<std::string> keysHeld;  // names in upper case
  std::set<std::string> keysDown;
  std::set<std::string> keysUp;
};
