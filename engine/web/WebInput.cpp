#include "engine/web/WebInput.h"

#include <emscripten/html5.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/web/WebCanvas.h"

namespace {

EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* self) { return static_cast<WebInput*>(self)->OnTouch(type, e); }
EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* self) { return static_cast<WebInput*>(self)->OnMouse(type, e); }
EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void* self) { return static_cast<WebInput*>(self)->OnKey(type, e); }
EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebInput*>(self)->EndPress();
  return false;
}
EM_BOOL Hidden(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  if (e->hidden) static_cast<WebInput*>(self)->EndPress();
  return false;
}

// Where the canvas sits on the page, for mouse events heard on the window.
EM_JS(double, CanvasLeft, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, CanvasTop, (), { return Module.canvas.getBoundingClientRect().top; });

}  // namespace

WebInput::~WebInput() { Detach(); }

void WebInput::Attach(std::function<void()> firstGesture) {
  onFirstGesture = std::move(firstGesture);
  const char* target = WebCanvas::selector;
  emscripten_set_touchstart_callback(target, this, true, Touch);
  emscripten_set_touchmove_callback(target, this, true, Touch);
  emscripten_set_touchend_callback(target, this, true, Touch);
  emscripten_set_touchcancel_callback(target, this, true, Touch);
  emscripten_set_mousedown_callback(target, this, true, Mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, Mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, Mouse);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, Blur);
  emscripten_set_visibilitychange_callback(this, true, Hidden);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, Key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, Key);
  attached = true;
}

void WebInput::Detach() {
  // Makes a second call harmless, as when the destructor follows an explicit Detach.
  if (!attached) return;
  // Removes every listener set through the html5 layer, including any that other code registered.
  emscripten_html5_remove_all_event_listeners();
  attached = false;
}

// Returning true keeps the browser from scrolling, zooming and making mouse copies of touches.
bool WebInput::OnTouch(int type, const void* event) {
  const auto* e = static_cast<const EmscriptenTouchEvent*>(event);
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) Gesture();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not change in this event.
    if (!t.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      // A second finger already down does not take over when the first lifts; the pointer waits
      // for a new touch.
      if (finger >= 0) continue;  // only the first finger steers
      finger = t.identifier;
      Pointer(int(PointerAction::down), t.targetX, t.targetY);
    } else if (t.identifier == finger) {
      const bool ends = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
      // A cancelled touch counts as a release, so the pointer does not stay down.
      Pointer(int(ends ? PointerAction::up : PointerAction::move), t.targetX, t.targetY);
      if (ends) finger = -1;
    }
  }
  return true;
}

// Moves and releases are heard on the whole window, so positions are taken from the page.
bool WebInput::OnMouse(int type, const void* event) {
  const auto* e = static_cast<const EmscriptenMouseEvent*>(event);
  const double x = e->clientX - CanvasLeft(), y = e->clientY - CanvasTop();
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    // A release the page never heard (outside the browser's window): the button is up now.
    if (mouseDown && !(e->buttons & 1)) {
      mouseDown = false;
      Pointer(int(PointerAction::up), x, y);
      return false;
    }
    Pointer(int(PointerAction::move), x, y);
    return false;
  }
  if (e->button != 0) return false;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    Gesture();
    mouseDown = true;
    Pointer(int(PointerAction::down), x, y);
    return true;
  }
  if (!mouseDown) return false;  // pressed elsewhere on the page: not ours
  mouseDown = false;
  Pointer(int(PointerAction::up), x, y);
  return true;
}

void WebInput::EndPress() {
  if (!mouseDown && finger < 0) return;
  mouseDown = false;
  finger = -1;
  Pointer(int(PointerAction::up), lastX, lastY);
}

bool WebInput::OnKey(int type, const void* event) {
  const auto* e = static_cast<const EmscriptenKeyboardEvent*>(event);
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) Gesture();
  // A held key repeats its keydown; only the first is pushed.
  if (e->repeat) return false;
  const std::string name = Keys::FromDomCode(e->code);
  if (name.empty()) return false;
  Input::PushKey(name, type == EMSCRIPTEN_EVENT_KEYDOWN);
  // No page scrolling by Space or the arrows; every other key keeps its browser meaning.
  for (std::string_view scrolls : {Keys::space, Keys::left, Keys::right, Keys::up, Keys::down})
    if (name == scrolls) return true;
  return false;
}

// Page coordinates (origin top-left, CSS pixels) to drawing-buffer pixels from the bottom left.
void WebInput::Pointer(int action, double cssX, double cssY) {
  lastX = cssX;
  lastY = cssY;
  const glm::vec2 scale = canvas.PixelsPerCssPixel();
  const float y = float(canvas.DrawableSize().y) - float(cssY) * scale.y;
  Input::PushPointer(static_cast<PointerAction>(action), float(cssX) * scale.x, y);
}

void WebInput::Gesture() {
  if (!onFirstGesture) return;
  // Moved out and cleared before the call, so it cannot run twice even if it leads back here. A
  // moved-from std::function is not guaranteed to be empty, hence the explicit null.
  auto first = std::move(onFirstGesture);
  onFirstGesture = nullptr;
  first();
}
