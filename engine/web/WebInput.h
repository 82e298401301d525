#pragma once
#include <functional>

class WebCanvas;

// The page's touch, mouse and keyboard events as engine input: the first finger on the canvas
// (or the mouse's primary button) is the pointer, in drawing-buffer pixels from the bottom
// left; keys go in under the input service's names. `onFirstGesture` runs once, inside the
// first touch, click or key press, where a browser lets a page start its sound.
//
// A press begins on the canvas and ends wherever it ends: the mouse is followed over the whole
// window (released beside the game's column, it still lets go), and a cancelled touch, a lost
// focus or a hidden page end it too, so the farmer never walks on by himself.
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
  void EndPress();  // the page lost the press (focus, visibility): the pointer goes up

 private:
  void Pointer(int action, double cssX, double cssY);
  void Gesture();

  WebCanvas& canvas;
  std::function<void()> onFirstGesture;
  long finger = -1;  // the touch that drives the pointer; -1 while none
  bool mouseDown = false;
  double lastX = 0.0, lastY = 0.0;  // where the press was last seen, CSS pixels on the canvas
  bool attached = false;
};
