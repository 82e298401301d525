#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIHitTargets.h"

class Button;
class Canvas;
class Graphic;
class Node;

// Keeps the enabled canvases and delivers the pointer to buttons. At the start of each
// frame, after the input snapshot, it lays out the canvases, then hands a release and a
// press of the pointer to the front-most button under it: a button pressed and released
// over the same button is clicked.
//
// It also keeps the draw order: the root canvases and the active graphics of each, as they
// were last walked. Graphics and canvases switching on or off, nodes joining or leaving a
// canvas's tree, and a canvas's sorting order or nesting changing make it walk them again,
// so the renderer and the pointer hit test do not walk the trees every time.
class UISystem : public EngineSystem {
 public:
  static UISystem* Get();  // the current engine's, or null

  void BeginFrame() override;
  void OnComponentEnabled(Component& component) override;
  void OnComponentDisabled(Component& component) override;

  // The root canvases with their graphics, back to front (sorting order, then enabling order).
  // The pointers hold until the UI next changes.
  using Layer = UILayer;
  const std::vector<Layer>& Layers() const;
  // The raycast targets of those that take hit tests, back to front, laid out (UIHitTargets).
  const std::vector<UIHitTargets::Target>& HitTargets() const;

  std::vector<Canvas*> Canvases() const;  // root canvases, back to front (sorting order, then enabling order)
  // Every active graphic of the root canvases, back to front: by canvas, then depth-first
  // through the canvas's tree, a node before its children.
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  static void CollectGraphics(Node& root, std::vector<Graphic*>& out);

  const Button* PressedButton() const;
  void PressAt(const glm::vec2& screenPoint);
  void ReleaseAt(const glm::vec2& screenPoint);

 private:
  friend class Canvas;
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  static Button* ButtonAt(const glm::vec2& screenPoint);

  // What the layers were built from, per enabled canvas in `canvases`.
  struct CanvasStamp {
    bool root = false;
    int sortingOrder = 0;
    uint64_t hierarchy = 0;  // of its node
  };
  CanvasStamp StampOf(const Canvas& canvas) const;
  bool LayersHold() const;
  void BuildLayers() const;

  std::vector<Ref<Canvas>> canvases;  // enabled ones, in enabling order
  Ref<Button> pressed;
  mutable std::vector<Layer> layers;
  mutable std::vector<CanvasStamp> stamps;  // parallel to `canvases`
  mutable bool layersKnown = false;
  mutable uint64_t layersBuilt = 0;  // counts the rebuilds
  mutable UIHitTargets hitTargets;
};
