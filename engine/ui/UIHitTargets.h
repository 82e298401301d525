#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

class Canvas;
class Graphic;
class UIRect;

// A root canvas and its active graphics, back to front: depth-first through the canvas's tree,
// a node before its children. Kept by the UI system.
struct UILayer {
  Canvas* canvas = nullptr;
  std::vector<Graphic*> graphics;
};

// The pointer hit test's view of the UI: the raycast targets of the root canvases that take
// hit tests, back to front, with their rectangles laid out and their screen corners computed.
// Laying them out resolves every rectangle up each target's chain and refreshes its canvas;
// that is done again only when something those layouts read may have changed:
// - the draw order (the UI system rebuilt its layers),
// - the pose or parent of any node on a target's chain, up to the scene root (they count their
//   pose changes, Node::CountPoseChanges),
// - a layout component made, freed or queued for destruction,
// - the screen, a canvas's scale or scaler settings or hit test flag, a graphic's raycastTarget,
// - the fields of a rectangle on a target's chain.
// Anything else leaves every corner where it was, so a test of one point costs a look at those
// few things and a point test per target, not the layout of the targets and their trees.
class UIHitTargets {
 public:
  struct Target {
    Graphic* graphic = nullptr;
    UIRect* rect = nullptr;
    Canvas* canvas = nullptr;  // its root canvas
    int depth = 0;             // its place in the canvas's draw order
    bool button = false;       // a button's graphic: hit within minimumButtonPixels of its centre
  };
  // A finger needs about 44 CSS pixels; a touch platform sets what that is in screen pixels,
  // and a button drawn smaller is hit as if it were that large (0: as drawn).
  static inline float minimumButtonPixels = 0.0f;
  // The targets back to front, laid out; the pointers hold until the UI next changes.
  // `layersBuilt` counts the UI system's rebuilds of `layers`.
  const std::vector<Target>& Get(const std::vector<UILayer>& layers, uint64_t layersBuilt);
  static bool Contains(const Target& target, const glm::vec2& screenPoint);  // on the corners as laid out

 private:
  bool Hold(const std::vector<UILayer>& layers, uint64_t layersBuilt) const;
  bool FlagsHold(const std::vector<UILayer>& layers) const;
  void LayOut(const std::vector<UILayer>& layers);
  void AddChain(UIRect& rect);
  void AddRect(UIRect& rect);
  void AddFrame(Canvas& canvas);
  void Remember(const std::vector<UILayer>& layers, uint64_t layersBuilt);

  std::vector<Target> targets;
  std::vector<UIRect*> rects;          // every rectangle on the targets' chains, once
  struct FrameCanvas {
    Canvas* canvas = nullptr;
    float scaleFactor = 0.0f;
  };
  std::vector<FrameCanvas> frames;     // canvases on the chains (a nested one frames its children)
  std::vector<uint8_t> hitTests;       // of each layer's canvas
  std::vector<uint8_t> flags;          // raycastTarget of each graphic of the layers, in order
  uint64_t builtFrom = 0;
  uint64_t poses = 0;
  uint64_t components = 0;
  int width = 0, height = 0;
  bool known = false;
};
