#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class Button;
class Canvas;
class Graphic;
class Node;

// Keeps the enabled canvases and delivers the pointer to buttons. At the start of each
// frame, after the input snapshot, it lays out the canvases, then hands a release and a
// press of the pointer to the front-most button under it: a button pressed and released
// over the same button is clicked.
class UISystem : public EngineSystem {
 public:
  static UISystem* Get();  // the current engine's, or null

  void BeginFrame() override;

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

  std::vector<Ref<Canvas>> canvases;
  Ref<Button> pressed;
};
