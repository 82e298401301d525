#include "engine/window/EventPump.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace {

// Window points (origin top-left) to drawable pixels (origin bottom-left).
glm::vec2 ToScreen(SDL_Window* window, float x, float y) {
  int w = 1, h = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  const glm::vec2 scale(float(pw) / float(w > 0 ? w : 1), float(ph) / float(h > 0 ? h : 1));
  return {x * scale.x, float(ph) - y * scale.y};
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
  if (event.key.repeat) return;
  const bool down = event.type == SDL_KEYDOWN;
  const SDL_Keycode key = event.key.keysym.sym;
  if (down && key == SDLK_ESCAPE) Application::Quit();
  if (down && key == SDLK_F1) overlayVisible = !overlayVisible;
  Input::PushKey(SDL_GetKeyName(key), down);
}

void EventPump::HandleMouse(const SDL_Event& event, SDL_Window* window) {
  // Touches arrive on their own; SDL's mouse copies of them would press twice.
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    const glm::vec2 p = ToScreen(window, float(event.motion.x), float(event.motion.y));
    Input::PushPointer(PointerAction::move, p.x, p.y);
    return;
  }
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
  const glm::vec2 p = ToScreen(window, float(event.button.x), float(event.button.y));
  Input::PushPointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::down : PointerAction::up, p.x, p.y);
}

void EventPump::HandleFinger(const SDL_Event& event, SDL_Window* window) {
  const SDL_TouchFingerEvent& f = event.tfinger;
  if (event.type == SDL_FINGERDOWN && fingerDown) return;  // only the first finger steers
  if (event.type != SDL_FINGERDOWN && (!fingerDown || f.fingerId != finger)) return;
  int w = 1, h = 1;
  SDL_GetWindowSize(window, &w, &h);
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
