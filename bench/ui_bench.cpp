// The pointer hit test of the interface: on the game's own HUD (a finger dragged across the
// screen, with the HUD still or one of its buttons moving), and on a grid of many buttons.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/GameRun.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace {

// The point of a finger dragged in circles around the screen, one step per call.
glm::vec2 DragPoint(int step) {
  const float a = 0.05f * static_cast<float>(step % 126);
  const glm::vec2 centre(Screen::width * 0.5f, Screen::height * 0.5f);
  return centre + glm::vec2(std::cos(a), std::sin(a)) * (0.4f * static_cast<float>(Screen::width));
}

void CountTargets(benchmark::State& state) {
  int graphics = 0, targets = 0;
  for (const Graphic* g : UISystem::Get()->GraphicsInDrawOrder()) {
    ++graphics;
    targets += g->raycastTarget ? 1 : 0;
  }
  state.counters["graphics"] = graphics;
  state.counters["targets"] = targets;
}

// The front-most target of the HUD, to move about.
Node* SomeTarget() {
  for (Graphic* g : UISystem::Get()->GraphicsInDrawOrder())
    if (g->raycastTarget && g->Rect()) return g->node;
  return nullptr;
}

// Argument 0: the HUD stands still; 1: one of its targets moves between two places every time.
void BM_UIRaycast_GameHud(benchmark::State& state) {
  bench::GameRun run("ui-hud");
  if (!run.Launch(false)) return state.SkipWithError("the game did not reach the game scene");
  Node* moving = state.range(0) == 1 ? SomeTarget() : nullptr;
  if (state.range(0) == 1 && !moving) return state.SkipWithError("the HUD has no raycast target");
  const glm::vec3 home = moving ? moving->Position() : glm::vec3(0.0f);
  int step = 0, hits = 0;
  for (auto _ : state) {
    if (moving) moving->SetPosition(home + glm::vec3(float(step & 1), 0.0f, 0.0f));
    hits += UIRaycaster::IsOverUI(DragPoint(step++)) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  CountTargets(state);
}
BENCHMARK(BM_UIRaycast_GameHud)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// The full hit list on the HUD, as a press on a button asks for it.
void BM_UIRaycastAll_GameHud(benchmark::State& state) {
  bench::GameRun run("ui-hud-all");
  if (!run.Launch(false)) return state.SkipWithError("the game did not reach the game scene");
  int step = 0;
  size_t hits = 0;
  for (auto _ : state) hits += UIRaycaster::RaycastAll(DragPoint(step++)).size();
  benchmark::DoNotOptimize(hits);
  CountTargets(state);
}
BENCHMARK(BM_UIRaycastAll_GameHud)->Unit(benchmark::kNanosecond);

// A still grid of n buttons (images in panels of ten), a third of them raycast targets.
void BM_UIRaycast_Grid(benchmark::State& state) {
  Engine engine;
  Node* canvasNode = engine.CreateNode("Canvas");
  canvasNode->AddComponent<Canvas>();
  const int n = static_cast<int>(state.range(0));
  Node* panel = nullptr;
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 0) {
      panel = canvasNode->CreateChild("Panel");
      panel->AddComponent<UIRect>()->sizeDelta = glm::vec2(float(Screen::width), 40.0f);
    }
    Node* button = panel->CreateChild("Button");
    auto* rect = button->AddComponent<UIRect>();
    rect->sizeDelta = glm::vec2(30.0f);
    rect->anchoredPosition = glm::vec2(40.0f * float(i % 10) - 180.0f, 40.0f * float(i / 10 % 20) - 400.0f);
    button->AddComponent<Image>()->raycastTarget = i % 3 == 0;
  }
  int step = 0, hits = 0;
  for (auto _ : state) hits += UIRaycaster::IsOverUI(DragPoint(step++)) ? 1 : 0;
  benchmark::DoNotOptimize(hits);
  CountTargets(state);
}
BENCHMARK(BM_UIRaycast_Grid)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);

}  // namespace
