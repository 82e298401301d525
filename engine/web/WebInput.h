#pragma once
#include <functional>

class WebCanvas;

// The page's touch, mouse and keyboard events as engine input: the first finger on the canvas
// (or the mouse's primary button) is the pointer, in drawing-buffer pixels from the bottom
// left; keys go in under the input service's names. `onFirstGesture` runs once, inside the
// first touch, click or key press, where a browser lets a page start its sound.
class WebInput {
 public:
  explicit WebInput(WebCanvas& canvas) : canvas(canvas) {}
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  void Attach(std::function<void()> onFirstGesture);
  void Detach();

  // Event handlers, called by the browser through emscripten's html5 layer.
  bool OnTouch(int type, const void* event);
  bool OnMouse(int type, const void* event);
  bool OnKey(int type, const void* event);

 private:
  void Pointer(int action, double cssX, double cssY);
  void Gesture();

  WebCanvas& canvas;
  std::function<void()> onFirstGesture;
  long finger = -1;  // the touch that drives the pointer; -1 while none
  bool attached = false;
};
