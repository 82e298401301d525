#pragma once
#include <cstdint>

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;

// Turns the window's events into engine input: the mouse's primary button and the first
// finger on a touch screen become the pointer (screen pixels, origin bottom-left), keys go
// in under the input service's names. Closing the window asks the application to quit.
class EventPump {
 public:
  void Pump(SDL_Window* window);  // handles every pending event
  void Handle(const SDL_Event& event, SDL_Window* window);

 private:
  void HandleKey(const SDL_Event& event);
  void HandleMouse(const SDL_Event& event, SDL_Window* window);
  void HandleFinger(const SDL_Event& event, SDL_Window* window);

  int64_t finger = 0;  // the touch that drives the pointer
  bool fingerDown = false;
};
