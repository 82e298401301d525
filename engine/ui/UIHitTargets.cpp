#include "engine/ui/UIHitTargets.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/SameBits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutLookup.h"
#include "engine/ui/UIRect.h"

const std::vector<UIHitTargets::Target>& UIHitTargets::Get(const std::vector<UILayer>& layers, uint64_t layersBuilt) {
  if (Hold(layers, layersBuilt)) return targets;
  LayOut(layers);
  Remember(layers, layersBuilt);
  return targets;
}

bool UIHitTargets::Contains(const Target& target, const glm::vec2& screenPoint) {
  if (target.button && minimumButtonPixels > 0.0f) return target.rect->CornersContain(screenPoint, minimumButtonPixels);
  return target.rect->CornersContain(screenPoint);
}

// The cheap checks first; a layout component freed since may have freed what the others read.
bool UIHitTargets::Hold(const std::vector<UILayer>& layers, uint64_t layersBuilt) const {
  if (!known || builtFrom != layersBuilt || poses != Node::CountedPoseChanges() ||
      components != LayoutComponentMark::Changes() || width != Screen::width || height != Screen::height)
    return false;
  for (size_t i = 0; i < layers.size(); ++i) {
    const Canvas& canvas = *layers[i].canvas;
    if (hitTests[i] != uint8_t(canvas.hitTest) || canvas.IsDestroyQueued()) return false;
    if (canvas.hitTest && !canvas.KeptPlacementHolds()) return false;
  }
  for (const FrameCanvas& f : frames)
    if (f.canvas->IsDestroyQueued() || !SameBits(f.scaleFactor, f.canvas->scaleFactor)) return false;
  for (const UIRect* rect : rects)
    if (!rect->KeptLayoutHolds()) return false;
  return FlagsHold(layers);
}

bool UIHitTargets::FlagsHold(const std::vector<UILayer>& layers) const {
  size_t k = 0;
  for (const UILayer& layer : layers)
    for (const Graphic* g : layer.graphics)
      if (flags[k++] != uint8_t(g->raycastTarget)) return false;
  return true;
}

// What a hit test of the whole UI did before anything was kept: each canvas that takes hit
// tests refreshed, then the rectangles of its targets laid out, in draw order.
void UIHitTargets::LayOut(const std::vector<UILayer>& layers) {
  targets.clear();
  rects.clear();
  frames.clear();
  for (const UILayer& layer : layers) {
    if (!layer.canvas->hitTest) continue;
    layer.canvas->Refresh();
    for (Node* n = layer.canvas->node; n; n = n->GetParent()) n->CountPoseChanges();  // its placement reads them
    for (size_t i = 0; i < layer.graphics.size(); ++i) {
      Graphic* g = layer.graphics[i];
      UIRect* rect = g->raycastTarget ? g->Rect() : nullptr;
      if (!rect) continue;
      rect->ScreenCorners();
      targets.push_back({g, rect, layer.canvas, static_cast<int>(i), g->node->GetComponent<Button>() != nullptr});
      AddChain(*rect);
    }
  }
}

// Everything the rect's layout and screen corners read, as UIRect::Resolve walks it: the rects
// up its chain while each parent has one, the canvases met on the way (on a chain node, or
// framing the last one), and the pose of every node up to the scene root.
void UIHitTargets::AddChain(UIRect& rect) {
  AddRect(rect);
  for (Node* n = rect.node; n;) {
    Canvas* own = n->GetComponent<Canvas>();
    if (own) AddFrame(*own);
    Node* parent = n->GetParent();
    if ((own && own->IsRootCanvas()) || !parent) break;
    if (UIRect* above = parent->GetComponent<UIRect>()) {
      AddRect(*above);
      n = parent;
      continue;
    }
    if (Canvas* framing = parent->GetComponent<Canvas>()) AddFrame(*framing);
    break;
  }
  for (Node* n = rect.node; n; n = n->GetParent()) n->CountPoseChanges();
}

void UIHitTargets::AddRect(UIRect& rect) {
  if (std::find(rects.begin(), rects.end(), &rect) == rects.end()) rects.push_back(&rect);
}

void UIHitTargets::AddFrame(Canvas& canvas) {
  if (std::none_of(frames.begin(), frames.end(), [&](const FrameCanvas& f) { return f.canvas == &canvas; }))
    frames.push_back({&canvas, canvas.scaleFactor});
}

void UIHitTargets::Remember(const std::vector<UILayer>& layers, uint64_t layersBuilt) {
  builtFrom = layersBuilt;
  poses = Node::CountedPoseChanges();
  components = LayoutComponentMark::Changes();
  width = Screen::width;
  height = Screen::height;
  hitTests.clear();
  flags.clear();
  for (const UILayer& layer : layers) {
    hitTests.push_back(uint8_t(layer.canvas->hitTest));
    for (const Graphic* g : layer.graphics) flags.push_back(uint8_t(g->raycastTarget));
  }
  // A rect that just followed a move of its node is placed anew by its next layout.
  known = std::all_of(rects.begin(), rects.end(), [](const UIRect* r) { return r->KeptLayoutHolds(); });
}
