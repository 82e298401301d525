#pragma once
#include <vector>

#include <glm/glm.hpp>

class Graphic;
class Node;

struct UIRaycastHit {
  Graphic* graphic = nullptr;
  Node* node = nullptr;
  int sortingOrder = 0;  // of its root canvas
  int depth = 0;         // its place in the canvas's draw order; higher is nearer the front
};

// The pointer hit test of the user interface: every raycast target under a screen point.
// It goes through the UI system's kept draw order, and each rectangle keeps its screen
// corners until its layout or its node's world matrix changes, so a test costs the
// targets on screen, not the trees they live in.
class UIRaycaster {
 public:
  // Graphics that are active, enabled, raycast targets, on an enabled canvas that takes
  // hit tests, and whose rectangle holds the point. Front-most first: higher canvas sorting
  // order first, then later in the draw order first.
  static std::vector<UIRaycastHit> RaycastAll(const glm::vec2& screenPoint);
  static bool IsOverUI(const glm::vec2& screenPoint);  // any hit there, without listing them
  static bool IsPointerOverUI();  // any hit under Input::PointerPosition()
};
