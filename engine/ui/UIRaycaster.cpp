#include "engine/ui/UIRaycaster.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace {

// Calls `hit(target)` for every target under the point, back to front; stops when it returns false.
template <class OnHit>
void VisitHits(const glm::vec2& screenPoint, OnHit&& hit) {
  const UISystem* ui = UISystem::Get();
  if (!ui) return;
  for (const UIHitTargets::Target& target : ui->HitTargets())
    if (UIHitTargets::Contains(target, screenPoint) && !hit(target)) return;
}

}  // namespace

std::vector<UIRaycastHit> UIRaycaster::RaycastAll(const glm::vec2& screenPoint) {
  std::vector<UIRaycastHit> hits;
  VisitHits(screenPoint, [&](const UIHitTargets::Target& t) {
    hits.push_back({t.graphic, t.graphic->node, t.canvas->sortingOrder, t.depth});
    return true;
  });
  // Canvases and graphics were visited back to front.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

bool UIRaycaster::IsOverUI(const glm::vec2& screenPoint) {
  bool any = false;
  VisitHits(screenPoint, [&](const UIHitTargets::Target&) {
    any = true;
    return false;
  });
  return any;
}

bool UIRaycaster::IsPointerOverUI() { return IsOverUI(Input::PointerPosition()); }
