#include "engine/ui/UIRaycaster.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

std::vector<UIRaycastHit> UIRaycaster::RaycastAll(const glm::vec2& screenPoint) {
  std::vector<UIRaycastHit> hits;
  const UISystem* ui = UISystem::Get();
  if (!ui) return hits;
  std::vector<Graphic*> graphics;
  for (Canvas* canvas : ui->Canvases()) {
    if (!canvas->hitTest) continue;
    canvas->Refresh();
    graphics.clear();
    UISystem::CollectGraphics(*canvas->node, graphics);
    for (size_t i = 0; i < graphics.size(); ++i) {
      Graphic* g = graphics[i];
      UIRect* rect = g->raycastTarget ? g->Rect() : nullptr;
      if (rect && rect->ContainsScreenPoint(screenPoint))
        hits.push_back({g, g->node, canvas->sortingOrder, static_cast<int>(i)});
    }
  }
  // Canvases and graphics were visited back to front.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

bool UIRaycaster::IsPointerOverUI() { return !RaycastAll(Input::PointerPosition()).empty(); }
