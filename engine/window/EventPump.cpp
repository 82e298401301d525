/*
 * Drains SDL's event queue and forwards each relevant event to the input service or, for a quit,
 * to the application. Mouse and touch end up as the same pointer actions, after their positions
 * pass through one conversion to drawable pixels. Touch is the only part with memory between
 * events: it remembers which finger holds the pointer until that finger lifts.
 */
#include "engine/window/EventPump.h"

#include <SDL.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"

namespace {

// Window points (origin top-left) to drawable pixels (origin bottom-left).
glm::vec2 ToScreen(SDL_Window* window, float x, float y) {
  // For a 540x960 window with a 1080x1920 drawable the scale is 2, so the point (100, 200) becomes
  // (200, 1520). The checks below keep a zero-sized window from dividing by zero.
  int w = 1, h = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  const glm::vec2 scale(float(pw) / float(w > 0 ? w : 1), float(ph) / float(h > 0 ? h : 1));
  return {x * scale.x, float(ph) - y * scale.y};
}

// SDL's key codes under the input service's names; empty for keys the game has no name for.
std::string KeyName(SDL_Keycode key) {
  // Function keys have codes far above 127, so they need their own range; the offset from F1 plus
  // one gives the number, 1 to 12.
  if (key >= SDLK_F1 && key <= SDLK_F12) return Keys::Function(int(key - SDLK_F1) + 1);
  switch (key) {
    case SDLK_ESCAPE: return std::string(Keys::escape);
    case SDLK_SPACE: return std::string(Keys::space);
    case SDLK_RETURN: return std::string(Keys::enter);
    case SDLK_TAB: return std::string(Keys::tab);
    case SDLK_BACKSPACE: return std::string(Keys::backspace);
    case SDLK_LEFT: return std::string(Keys::left);
    case SDLK_RIGHT: return std::string(Keys::right);
    case SDLK_UP: return std::string(Keys::up);
    case SDLK_DOWN: return std::string(Keys::down);
    // Codes 1 to 127 are plain ASCII characters. Larger ones would not survive the cast to char,
    // so they give an empty name, which the key handler drops.
    default: return key > 0 && key < 128 ? Keys::Letter(char(key)) : std::string();
  }
}

}  // namespace

void EventPump::Pump(SDL_Window* window) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, window);
}

void EventPump::Handle(const SDL_Event& event, SDL_Window* window) {
  switch (event.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: HandleMouse(event, window); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: HandleFinger(event, window); break;
    default: break;
  }
}

void EventPump::HandleKey(const SDL_Event& event) {
  // Holding a key makes the system send more key-down events; dropping them leaves one press and
  // one release.
  if (event.key.repeat) return;
  const bool down = event.type == SDL_KEYDOWN;
  const std::string name = KeyName(event.key.keysym.sym);
  if (!name.empty()) Input::PushKey(name, down);
}

void EventPump::HandleMouse(const SDL_Event& event, SDL_Window* window) {
  // Touches arrive on their own; SDL's mouse copies of them would press twice.
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    const glm::vec2 p = ToScreen(window, float(event.motion.x), float(event.motion.y));
    Input::PushPointer(PointerAction::move, p.x, p.y);
    return;
  }
  // The button fields are valid only from here on, since motion events have returned above and the
  // event is a union.
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
  const glm::vec2 p = ToScreen(window, float(event.button.x), float(event.button.y));
  Input::PushPointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::down : PointerAction::up, p.x, p.y);
}

void EventPump::HandleFinger(const SDL_Event& event, SDL_Window* window) {
  const SDL_TouchFingerEvent& f = event.tfinger;
  if (event.type == SDL_FINGERDOWN && fingerDown) return;  // only the first finger steers
  // Moves and releases count only for the finger that pressed. A second finger still resting after
  // the first lifts stays ignored until it is lifted and pressed again.
  if (event.type != SDL_FINGERDOWN && (!fingerDown || f.fingerId != finger)) return;
  int w = 1, h = 1;
  SDL_GetWindowSize(window, &w, &h);
  // SDL gives finger positions as fractions of the window, so they become window points first: 0.5
  // across a 540 wide window is 270.
  const glm::vec2 p = ToScreen(window, f.x * float(w), f.y * float(h));
  if (event.type == SDL_FINGERDOWN) {
    finger = f.fingerId;
    fingerDown = true;
    Input::PushPointer(PointerAction::down, p.x, p.y);
  } else if (event.type == SDL_FINGERUP) {
    fingerDown = false;
    Input::PushPointer(PointerAction::up, p.x, p.y);
  } else {
    Input::PushPointer(PointerAction::move, p.x, p.y);
  }
}
