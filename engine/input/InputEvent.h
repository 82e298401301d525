#pragma once
#include <string>
#include <utility>

#include <glm/glm.hpp>

enum class PointerAction { down, move, up };

// One raw event as the window, a script or a test delivers it. Positions are screen pixels
// with the origin at the bottom-left corner.
struct InputEvent {
  enum class Kind { pointer, key };
  Kind kind = Kind::pointer;
  PointerAction action = PointerAction::move;
  bool hasPosition = false;  // an "up" may come without one and keeps the last position
  glm::vec2 position{0.0f};
  std::string key;           // key events: the key's name ("M", "Space")
  bool keyDown = false;
  // Made by the program itself (an autopilot), not given by a person: a recording of the
  // session leaves it out, since a replay with the same settings makes it again.
  bool generated = false;

  static InputEvent Pointer(PointerAction action, glm::vec2 position) {
    InputEvent e;
    e.action = action;
    e.hasPosition = true;
    e.position = position;
    return e;
  }
  static InputEvent Pointer(PointerAction action) {
    InputEvent e;
    e.action = action;
    return e;
  }
  static InputEvent Key(std::string name, bool down) {
    InputEvent e;
    e.kind = Kind::key;
    e.key = std::move(name);
    e.keyDown = down;
    return e;
  }
};
