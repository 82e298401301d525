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
class UIRaycaster {
 public:
  // Graphics that are active, enabled, raycast targets, on an enabled canvas that takes
  // hit tests, and whose rectangle holds the point. Front-most first: higher canvas sorting
  // order first, then later in the draw order first.
  static std::vector<UIRaycastHit> RaycastAll(const glm::vec2& screenPoint);
  static bool IsPointerOverUI();  // any hit under Input::PointerPosition()
};
