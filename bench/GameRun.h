// The real game, started as a player starts it (the start-up scene, then the game scene), in a
// save folder of this process or with its saves in memory. Shared by the benchmarks that time
// frames of the whole game.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/MemoryStorage.h"
#include "engine/platform/StorageService.h"
#include "engine/scenefile/SceneManager.h"
#include "game/player/Autopilot.h"
#include "game/state/ClassState.h"
#include "game/state/GameMaster.h"

#ifndef PELMORA_CONTENT_DIR
#error "the benchmarks read the game's content folder"
#endif
#ifndef PELMORA_BENCH_DATA_DIR
#error "the benchmarks read the saves in bench/data"
#endif

namespace bench {

constexpr float frame = 1.0f / 60.0f;
constexpr int framesPer600Seconds = 36000;

// The save of three hours of autopilot play (rank 37, the east isle bought), made by
//   pelmora --headless --seconds 10800 --seed 1 --autopilot --data-dir DIR
// and copied from DIR/Pelmora.dat (bench/data/README.md).
inline const char* const threeHourSave = PELMORA_BENCH_DATA_DIR "/ThreeHourFarm.dat";

enum class Saves { durable, inMemory };

// One run of the game in its own save folder, or with its saves in memory (no disk in the
// figure); either survives relaunches of the run.
struct GameRun {
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;

  explicit GameRun(const std::string& tag, Saves saves = Saves::inMemory)
      : dir(std::filesystem::temp_directory_path() / ("pelmora-bench-" + tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Null: the directory backend, at the run's folder from Launch on.
    StorageService::Install(saves == Saves::inMemory ? std::make_unique<MemoryStorage>() : nullptr);
  }
  ~GameRun() {
    Stop();
    std::filesystem::remove_all(dir);
  }

  bool Launch(bool autopilot) {
    Stop();
    Random::InitState(1);
    Autopilot::requested = autopilot;
    engine = std::make_unique<Engine>();
    Application::persistentDataPath = dir.string();
    Application::contentPath = PELMORA_CONTENT_DIR;
    SceneManager& scenes = SceneManager::Get();
    std::string error;
    if (!scenes.LoadBuildSettings(PELMORA_CONTENT_DIR, &error) || !scenes.LoadScene(0, &error)) return false;
    for (int i = 0; i < 600 && scenes.ActiveSceneIndex() != 1; ++i) engine->Frame(frame);
    Frames(2);
    return scenes.ActiveSceneIndex() == 1;
  }

  void Stop() {
    engine.reset();
    ClassState::ResetAll();
    Autopilot::requested = false;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Frame(frame);
  }

  // The game started on a save file, as a player who comes back to it.
  bool LaunchOnSave(const std::string& saveFile, bool autopilot) {
    Stop();
    Application::persistentDataPath = dir.string();
    std::ifstream in(saveFile, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty() || !StorageService::Get().Write("Pelmora.dat", bytes)) return false;
    return Launch(autopilot);
  }
};

}  // namespace bench
