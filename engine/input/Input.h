#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"

// Pointer and keyboard input of the current frame. The pointer is the mouse's primary button
// or the first touch. Reads see a snapshot taken at the start of the frame (before Start and
// Update); pushed events wait in a queue until the next snapshot. Everything acts on the
// current engine's input system; without an engine reads are false and pushes are dropped.
class Input {
 public:
  static bool GetPointerDown();         // the pointer went down this frame
  static bool GetPointer();             // the pointer is held down
  static bool GetPointerUp();           // the pointer went up this frame
  static glm::vec2 PointerPosition();   // screen pixels, origin bottom-left; the last known place

  // Key names as the window reports them ("M", "Space", "Escape"); case does not matter.
  static bool GetKeyDown(std::string_view key);  // pressed this frame
  static bool GetKey(std::string_view key);      // held down now
  static bool GetKeyUp(std::string_view key);    // released this frame

  static void PushPointer(PointerAction action, float x, float y);
  static void PushPointer(PointerAction action);  // keeps the last position
  static void PushKey(std::string_view key, bool down);
  // The same for input the program makes itself (see InputEvent::generated).
  static void PushGeneratedPointer(PointerAction action, float x, float y);
  static void PushGeneratedPointer(PointerAction action);

  // Reads a script of input events (see InputScript) and plays it from its frames on.
  // nullopt on success, else the message naming the file, the line and what is wrong.
  static std::optional<std::string> LoadScript(const std::string& path);
};
