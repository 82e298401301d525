// The real game (bench/GameRun.h): idle frames fresh and on a three-hour farm, a carried stack of
// real pickups with destroys going on, and how fast headless runs go through game time. Saves go
// to memory unless a figure says otherwise, so no frame figure is the disk's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/FieldBlow.h"
#include "bench/GameRun.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "game/buildings/ThemeManager.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/ParticleManager.h"
#include "game/harvest/PowerUpManager.h"
#include "game/player/Autopilot.h"
#include "game/player/CameraScript.h"
#include "game/player/PlayerMovement.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/WindowManager.h"

namespace {

using bench::frame;
using bench::framesPer600Seconds;
using bench::GameRun;
using bench::Saves;
using bench::threeHourSave;

void Fail(benchmark::State& state) { state.SkipWithError("the game did not reach the game scene"); }

// Idle frames after sixty untimed ones. Nobody picks up what the workers knock off an idle farm,
// so the pickups pile up while it runs (on the three-hour farm, from 9.2 k components at the
// first timed frame to 14.3 k after 3,000): the count is given at both ends.
void TimeIdleFrames(benchmark::State& state, GameRun& run) {
  run.Frames(60);
  state.counters["components"] = double(run.engine->ComponentCount());
  for (auto _ : state) run.engine->Frame(frame);
  state.counters["components_end"] = double(run.engine->ComponentCount());
}

// An idle frame of the whole game on the default farm: no input, nothing bought.
void BM_GameFrame_Fresh(benchmark::State& state) {
  GameRun run("fresh");
  if (!run.Launch(false)) return Fail(state);
  TimeIdleFrames(state, run);
}
BENCHMARK(BM_GameFrame_Fresh)->Unit(benchmark::kMicrosecond);

// The same on the save of three hours of autopilot play: rank 37, the east isle bought, fields
// nested ten and more levels deep, workers and carts at work.
void BM_GameFrame_ThreeHourFarm(benchmark::State& state) {
  GameRun run("late");
  if (!run.LaunchOnSave(threeHourSave, false)) return Fail(state);
  TimeIdleFrames(state, run);
  state.counters["rank"] = double(GameMaster::rank);
}
BENCHMARK(BM_GameFrame_ThreeHourFarm)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The player carries a stack of real pickups (the scene's template, collider and all). Every
// frame one more is collected onto the top and one is taken off and destroyed, as selling does.
void BM_GameFrame_CarriedStack(benchmark::State& state) {
  GameRun run("stack");
  if (!run.Launch(false)) return Fail(state);
  GameController& controller = *GameController::_instance;
  auto* player = controller.mainPlayer->GetComponent<PlayerMovement>();
  const int count = static_cast<int>(state.range(0));
  // Built a thousand a frame, as a flood of pickups would come: all at once, the bodies and
  // colliders of a million collected pickups would be freed in one frame and leave the heap
  // two million holes that the allocator sorts through later, inside the timing.
  for (int i = 0; i < count; ++i) {
    player->CollectCorn(controller.CreateCorn(i % 4)->GetComponent<Collectibles>(), false);
    if (i % 1000 == 999) run.Frames(1);
  }
  run.Frames(2);
  for (auto _ : state) {
    player->CollectCorn(controller.CreateCorn(0)->GetComponent<Collectibles>(), false);
    if (Node* top = player->GetCorn()) Destroy(top);
    run.engine->Frame(frame);
  }
  state.counters["components"] = double(run.engine->ComponentCount());
}
BENCHMARK(BM_GameFrame_CarriedStack)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// One blow of the player on fifty of the scene's own corn plants beside it, and the frame after
// it (the knocked seeds fly as pickups); bench/FieldBlow.h stages it. Argument 0 lays the plants
// out as the fields do, 1 packs bare plants 1 apart.
void BM_GameBlowOnFiftyPlants(benchmark::State& state) {
  GameRun run("blow");
  if (!run.Launch(false)) return Fail(state);
  bench::FieldBlow blow(run, state.range(0) == 1);
  int64_t pickups = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (const std::string fault = blow.Grow(); !fault.empty()) return state.SkipWithError(fault.c_str());
    state.ResumeTiming();
    blow.Blow();
    run.engine->Frame(frame);
    state.PauseTiming();
    pickups += blow.Clear();
    state.ResumeTiming();
  }
  // Pickups made per blow, so the figure reads per piece.
  state.counters["pickups"] = benchmark::Counter(double(pickups), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameBlowOnFiftyPlants)->ArgName("packed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Clone and destroy the real pickup template among other components (inert ones, as most of a
// scene is), against an engine that holds nothing else.
void BM_InstantiateDestroyAmong(benchmark::State& state) {
  GameRun run("clone");
  if (!run.Launch(false)) return Fail(state);
  const Node* pickup = GameController::_instance->cornPrefab.Get();
  Engine engine;  // current from here on: the scene's engine stays alive but idle
  Node* tpl = engine.Instantiate(*pickup, &engine.TemplateRoot());
  const int others = static_cast<int>(state.range(0));
  for (int i = 0; i < others; ++i) engine.CreateNode("Filler")->AddComponent<MeshRenderer>();
  for (auto _ : state) {
    Node* clone = engine.Instantiate(*tpl);
    engine.Destroy(clone);
    engine.FlushDestroys();
  }
  state.counters["components"] = double(engine.ComponentCount());
}
BENCHMARK(BM_InstantiateDestroyAmong)->Arg(0)->Arg(3000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Headless speed: game seconds per wall-clock second over ten minutes of game time, with the
// autopilot or idle, on the default farm or on the three-hour farm. Argument 1 keeps the saves in
// memory (as simulation runs do), 0 writes them durably to the save folder.
Saves SavesOf(benchmark::State& state) { return state.range(0) == 1 ? Saves::inMemory : Saves::durable; }

void RunTenMinutes(benchmark::State& state, GameRun& run) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run.Frames(framesPer600Seconds);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["x_realtime"] = 600.0 / wall;
  }
}

void BM_Headless600s_AutopilotFresh(benchmark::State& state) {
  GameRun run("autopilot", SavesOf(state));
  if (!run.Launch(true)) return Fail(state);
  RunTenMinutes(state, run);
}
BENCHMARK(BM_Headless600s_AutopilotFresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_Headless600s_IdleThreeHourFarm(benchmark::State& state) {
  GameRun run("idle-late", SavesOf(state));
  if (!run.LaunchOnSave(threeHourSave, false)) return Fail(state);
  RunTenMinutes(state, run);
}
BENCHMARK(BM_Headless600s_IdleThreeHourFarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_Headless600s_AutopilotThreeHourFarm(benchmark::State& state) {
  GameRun run("autopilot-late", SavesOf(state));
  if (!run.LaunchOnSave(threeHourSave, true)) return Fail(state);
  RunTenMinutes(state, run);
}
BENCHMARK(BM_Headless600s_AutopilotThreeHourFarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
