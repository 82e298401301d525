// Per-frame cost of the tween service with the game's kind of load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

constexpr int tweenCount = 1000;
constexpr float frameSeconds = 1.0f / 60.0f;

std::vector<Node*> MakeNodes(Engine& engine) {
  std::vector<Node*> nodes;
  for (int i = 0; i < tweenCount; ++i) nodes.push_back(engine.CreateNode("n"));
  return nodes;
}

// 1,000 endless tweens (scale, position and rotation mixed, eased) advanced by one frame.
void BM_AdvanceThousandTweens(benchmark::State& state) {
  Engine engine;
  std::vector<Node*> nodes = MakeNodes(engine);
  for (int i = 0; i < tweenCount; ++i) {
    Node* n = nodes[static_cast<size_t>(i)];
    TweenHandle h = i % 3 == 0   ? Tween::Scale(n, 1.2f, 1.0f).SetEase(Ease::punch)
                    : i % 3 == 1 ? Tween::MoveLocal(n, {1, 2, 3}, 0.7f).SetEase(Ease::outBack)
                                 : Tween::RotateLocal(n, {0, 90, 0}, 0.5f).SetEase(Ease::inOutSine);
    h.SetLoops(-1, LoopType::pingPong);
  }
  engine.Frame(frameSeconds);  // starts them all
  TweenSystem& system = *TweenSystem::Current();
  for (auto _ : state) {
    ++Time::frameCount;
    Time::deltaTime = frameSeconds;
    system.AfterUpdate();
  }
  state.SetItemsProcessed(state.iterations() * tweenCount);
  state.counters["tweens"] = Tween::ActiveCount();
}
BENCHMARK(BM_AdvanceThousandTweens);

// The hit pattern of the game: stop a node's tweens and start a fresh one, N times a frame
// among 1,000 running tweens, then advance the frame.
void BM_KillAndRestartPerFrame(benchmark::State& state) {
  const size_t restarts = static_cast<size_t>(state.range(0));
  Engine engine;
  std::vector<Node*> nodes = MakeNodes(engine);
  for (Node* n : nodes) Tween::Scale(n, 1.2f, 1.0f).SetEase(Ease::punch).SetLoops(-1);
  engine.Frame(frameSeconds);
  TweenSystem& system = *TweenSystem::Current();
  for (auto _ : state) {
    for (size_t i = 0; i < restarts; ++i) {
      Node* n = nodes[i];
      Tween::Kill(n);
      Tween::Scale(n, 1.2f, 1.0f).SetEase(Ease::punch).SetLoops(-1);
    }
    ++Time::frameCount;
    Time::deltaTime = frameSeconds;
    system.AfterUpdate();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(restarts));
}
BENCHMARK(BM_KillAndRestartPerFrame)->Arg(10)->Arg(100)->Arg(1000);

// Killing the tweens of 1,000 nodes, one tween each, among N running: only the kills are
// timed (the tweens are made again and the frame run outside the clock). A kill costs what its
// target has, so the cost per kill should not grow with N. The targets are touched before the
// clock starts, as game code has just used a node whose tweens it kills: among 100 k nodes
// they would be cold in the cache, and reading a node's id from memory would be the figure.
void BM_KillThousandNodesAmong(benchmark::State& state) {
  const int running = static_cast<int>(state.range(0));
  Engine engine;
  std::vector<Node*> nodes;
  for (int i = 0; i < running; ++i) nodes.push_back(engine.CreateNode("n"));
  for (Node* n : nodes) Tween::Scale(n, 1.2f, 1.0f).SetLoops(-1);
  engine.Frame(frameSeconds);
  TweenSystem& system = *TweenSystem::Current();
  size_t next = 0;
  for (auto _ : state) {
    const size_t first = next;
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(nodes[(first + static_cast<size_t>(i)) % nodes.size()]->GetHandle());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) Tween::Kill(nodes[(first + static_cast<size_t>(i)) % nodes.size()]);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    for (int i = 0; i < 1000; ++i) Tween::Scale(nodes[(first + static_cast<size_t>(i)) % nodes.size()], 1.2f, 1.0f).SetLoops(-1);
    next = (first + 1000) % nodes.size();
    ++Time::frameCount;
    system.AfterUpdate();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
// Iterations fixed: the clock holds only the kills, so a minimum time would run the untimed frames
// over 100 k tweens for minutes.
BENCHMARK(BM_KillThousandNodesAmong)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
