#include "engine/ui/UIRaycaster.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace {

bool Hits(const Graphic& g, const glm::vec2& screenPoint) {
  if (!g.raycastTarget) return false;
  UIRect* rect = g.Rect();
  return rect && rect->ContainsScreenPoint(screenPoint);
}

// Calls `hit(layer, index)` for every hit, back to front; stops when it returns false.
template <class OnHit>
void VisitHits(const glm::vec2& screenPoint, OnHit&& hit) {
  const UISystem* ui = UISystem::Get();
  if (!ui) return;
  for (const UISystem::Layer& layer : ui->Layers()) {
    if (!layer.canvas->hitTest) continue;
    layer.canvas->Refresh();
    for (size_t i = 0; i < layer.graphics.size(); ++i)
      if (Hits(*layer.graphics[i], screenPoint) && !hit(layer, i)) return;
  }
}

}  // namespace

std::vector<UIRaycastHit> UIRaycaster::RaycastAll(const glm::vec2& screenPoint) {
  std::vector<UIRaycastHit> hits;
  VisitHits(screenPoint, [&](const UISystem::Layer& layer, size_t i) {
    Graphic* g = layer.graphics[i];
    hits.push_back({g, g->node, layer.canvas->sortingOrder, static_cast<int>(i)});
    return true;
  });
  // Canvases and graphics were visited back to front.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

bool UIRaycaster::IsOverUI(const glm::vec2& screenPoint) {
  bool any = false;
  VisitHits(screenPoint, [&](const UISystem::Layer&, size_t) {
    any = true;
    return false;
  });
  return any;
}

bool UIRaycaster::IsPointerOverUI() { return IsOverUI(Input::PointerPosition()); }
