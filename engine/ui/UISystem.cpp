/*
 * Keeps the canvases' draw order and turns pointer presses and releases into button clicks.
 * Layers() returns the root canvases with their graphics, rebuilding them when a flag or a
 * canvas's stamp says they are stale; the draw order, hit targets and canvas list come from it.
 * BeginFrame refreshes the canvases, then handles a release before a press, finding buttons
 * through UIRaycaster, which comes back here for the hit targets.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRaycaster.h"

// Right after the input snapshot, before any Start or Update.
PEL_REGISTER_SYSTEM(UISystem, SystemOrder::input + 1);

UISystem* UISystem::Get() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<UISystem>() : nullptr;
}

void UISystem::AddCanvas(Canvas& canvas) {
  // Drops an earlier entry, so a canvas is listed once, and marks the layers stale. A root canvas
  // added again moves to the end, which puts it in front of others with its sortingOrder.
  RemoveCanvas(canvas);
  canvases.emplace_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
  std::erase_if(canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
  layersKnown = false;
}

// A graphic or canvas switching on or off changes what is drawn and hit; a destroyed one
// switches off first.
void UISystem::OnComponentEnabled(Component& component) {
  if (component.IsType<Graphic>() || component.IsType<Canvas>()) layersKnown = false;
}

void UISystem::OnComponentDisabled(Component& component) { OnComponentEnabled(component); }

UISystem::CanvasStamp UISystem::StampOf(const Canvas& canvas) const {
  return {canvas.IsRootCanvas(), canvas.sortingOrder, canvas.node->HierarchyGeneration()};
}

bool UISystem::LayersHold() const {
  if (!layersKnown || stamps.size() != canvases.size()) return false;
  for (size_t i = 0; i < canvases.size(); ++i) {
    const Canvas* c = canvases[i].Get();
    if (!c) return false;
    const CanvasStamp now = StampOf(*c);
    const CanvasStamp& then = stamps[i];
    if (now.root != then.root || now.sortingOrder != then.sortingOrder || now.hierarchy != then.hierarchy) return false;
  }
  return true;
}

void UISystem::BuildLayers() const {
  std::vector<Canvas*> roots;
  stamps.clear();
  for (const Ref<Canvas>& ref : canvases) {
    Canvas* c = ref.Get();
    // Dead and nested canvases get a stamp too: LayersHold compares by index, and a nested one may
    // become a root later.
    stamps.push_back(c ? StampOf(*c) : CanvasStamp{});
    if (c && c->IsActiveAndEnabled() && stamps.back().root) roots.push_back(c);
  }
  // Ascending order puts the front canvas last; being stable, the sort keeps equal ones in the
  // order they were added.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  layers.resize(roots.size());
  for (size_t i = 0; i < roots.size(); ++i) {
    layers[i].canvas = roots[i];
    layers[i].graphics.clear();
    CollectGraphics(*roots[i]->node, layers[i].graphics);
  }
  layersKnown = true;
  ++layersBuilt;
}

const std::vector<UISystem::Layer>& UISystem::Layers() const {
  if (!LayersHold()) BuildLayers();
  return layers;
}

const std::vector<UIHitTargets::Target>& UISystem::HitTargets() const {
  // Has to come before `layersBuilt` is read, since a rebuild raises that count and the hit
  // targets use it to notice new layers.
  const std::vector<Layer>& now = Layers();
  return hitTargets.Get(now, layersBuilt);
}

std::vector<Canvas*> UISystem::Canvases() const {
  std::vector<Canvas*> out;
  for (const Layer& layer : Layers()) out.push_back(layer.canvas);
  return out;
}

void UISystem::CollectGraphics(Node& root, std::vector<Graphic*>& out) {
  // Skips the whole subtree of an inactive node. A nested canvas does not end the walk, so its
  // graphics join the root's layer.
  if (!root.IsActiveInHierarchy()) return;
  for (const auto& c : root.Components())
    if (auto* g = ComponentAs<Graphic>(c.get()); g && g->IsActiveAndEnabled()) out.push_back(g);
  for (const auto& child : root.Children()) CollectGraphics(*child, out);
}

std::vector<Graphic*> UISystem::GraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  for (const Layer& layer : Layers()) {
    layer.canvas->Refresh();
    out.insert(out.end(), layer.graphics.begin(), layer.graphics.end());
  }
  return out;
}

void UISystem::BeginFrame() {
  for (const Layer& layer : Layers()) layer.canvas->Refresh();
  // The snapshot may hold a release and then a new press; they came in that order.
  if (Input::GetPointerUp()) ReleaseAt(Input::PointerPosition());
  if (Input::GetPointerDown()) PressAt(Input::PointerPosition());
}

// The nearest enabled button at or above the front-most graphic under the point: a press
// on a panel that covers a button does not reach the button.
Button* UISystem::ButtonAt(const glm::vec2& screenPoint) {
  const std::vector<UIRaycastHit> hits = UIRaycaster::RaycastAll(screenPoint);
  if (hits.empty()) return nullptr;
  for (Node* n = hits.front().node; n; n = n->GetParent())
    for (Button* b : n->GetComponents<Button>())
      if (b->IsActiveAndEnabled()) return b;
  return nullptr;
}

void UISystem::PressAt(const glm::vec2& screenPoint) {
  Button* button = ButtonAt(screenPoint);
  // A button that is not interactable clears `pressed`, and the press is not passed on to a button
  // further up.
  pressed = button && button->interactable ? button : nullptr;
}

void UISystem::ReleaseAt(const glm::vec2& screenPoint) {
  Button* button = pressed.Get();
  // Cleared before Click, so code run by the click finds no pressed button, and a release
  // elsewhere ends the press too: pressing one button and releasing over another clicks neither.
  pressed = nullptr;
  if (button && ButtonAt(screenPoint) == button) button->Click();
}

const Button* UISystem::PressedButton() const { return pressed.Get(); }
