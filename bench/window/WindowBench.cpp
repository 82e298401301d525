// Frames per second of the window build, drawn offscreen at the phone's 540 x 960, and the
// time from nothing to the first drawn frame. Draw calls are reported beside the rates. The
// late-game figure starts the game as a player does (start-up scene, then the game) on the save
// of three hours of autopilot play (bench/data/README.md), with saves in memory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Random.h"
#include "engine/platform/MemoryStorage.h"
#include "engine/platform/StorageService.h"
#include "engine/scenefile/SceneManager.h"
#include "engine/window/WindowApp.h"

namespace {

constexpr float frame = 1.0f / 60.0f;

// Saves of the benchmarked game go to a folder of this run, removed at the end.
std::string DataDir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pelmora-window-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

struct Session {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<WindowApp> app;

  bool Start(int buildIndex, std::string* error) {
    Application::contentPath = PELMORA_CONTENT_DIR;
    Application::persistentDataPath = DataDir();
    Application::quitRequested = false;
    Random::InitState(1);
    Screen::width = 540;
    Screen::height = 960;
    engine = std::make_unique<Engine>();
    SceneManager& scenes = SceneManager::Get();
    if (!scenes.LoadBuildSettings(Application::contentPath, error) || !scenes.LoadScene(buildIndex, error)) return false;
    WindowApp::Options options;
    options.fixedStep = true;
    options.sound = false;
    app = std::make_unique<WindowApp>(*engine, options);
    return app->Open(error);
  }
  ~Session() {
    app.reset();
    engine.reset();
  }
};

// Small boxes strewn over the field around the player, as a big harvest leaves them.
void StrewPickups(Engine& engine, int count) {
  Material& corn = engine.AddMaterial("BenchCorn");
  corn.color = {1.0f, 0.85f, 0.2f, 1.0f};
  for (int i = 0; i < count; ++i) {
    Node* n = engine.CreateNode("Pickup");
    n->SetLocalPosition({float(i % 100) * 0.17f - 8.5f, 0.15f, float(i / 100) * 0.17f - 8.5f});
    n->SetLocalScale(glm::vec3(0.22f));
    auto* r = n->AddComponent<MeshRenderer>();
    r->material = &corn;
  }
}

// Warmed up as bench/GameRun.h warms the headless game (two frames, then the sixty the frame
// benchmarks take), so the component counts at the start of timing match theirs.
constexpr int warmUpFrames = 62;

void TimeFrames(benchmark::State& state, Session& session) {
  for (int i = 0; i < warmUpFrames; ++i) session.app->RunFrame(frame);  // shaders compiled, caches warm
  state.counters["components"] = double(session.engine->ComponentCount());
  for (auto _ : state) session.app->RunFrame(frame);
  const DrawStats& stats = session.app->GetRenderer().Stats();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = double(stats.instances);
  state.counters["triangles"] = double(stats.triangles);
  state.counters["components_end"] = double(session.engine->ComponentCount());
}

void RunScene(benchmark::State& state, int pickups) {
  Session session;
  std::string error;
  if (!session.Start(1, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  StrewPickups(*session.engine, pickups);
  TimeFrames(state, session);
}

void BM_GameScene(benchmark::State& state) { RunScene(state, 0); }
void BM_GameSceneWith10000Pickups(benchmark::State& state) { RunScene(state, 10000); }

void BM_GameOnThreeHourFarm(benchmark::State& state) {
  StorageService::Install(std::make_unique<MemoryStorage>());
  std::ifstream in(PELMORA_BENCH_DATA_DIR "/ThreeHourFarm.dat", std::ios::binary);
  const std::vector<uint8_t> save{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Session session;
  std::string error;
  if (save.empty() || !StorageService::Get().Write("Pelmora.dat", save, &error)) {
    state.SkipWithError(("no three-hour save: " + error).c_str());
  } else if (!session.Start(0, &error)) {
    state.SkipWithError(error.c_str());
  } else {
    SceneManager& scenes = SceneManager::Get();
    for (int i = 0; i < 600 && scenes.ActiveSceneIndex() != 1; ++i) session.app->RunFrame(frame);
    if (scenes.ActiveSceneIndex() != 1) state.SkipWithError("the game scene did not come");
    else TimeFrames(state, session);
  }
  StorageService::Install(nullptr);
}

// From an empty process state to the first frame on screen: engine, scene, window, shaders.
void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Session session;
    std::string error;
    if (!session.Start(0, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    session.app->RunFrame(frame);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

BENCHMARK(BM_GameScene)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_GameSceneWith10000Pickups)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_GameOnThreeHourFarm)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // No display needed: draw through EGL offscreen unless told otherwise.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(DataDir());
  return 0;
}
