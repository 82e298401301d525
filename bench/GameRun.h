// The real game, started as a player starts it (the start-up scene, then the game scene), in a
// save folder of this process. Shared by the benchmarks that time frames of the whole game.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scenefile/SceneManager.h"
#include "game/player/Autopilot.h"
#include "game/state/ClassState.h"
#include "game/state/GameMaster.h"

#ifndef PELMORA_CONTENT_DIR
#error "the benchmarks read the game's content folder"
#endif

namespace bench {

constexpr float frame = 1.0f / 60.0f;
constexpr int framesPer600Seconds = 36000;

// One run of the game in its own save folder; the folder survives relaunches of the run.
struct GameRun {
  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;

  explicit GameRun(const std::string& tag)
      : dir(std::filesystem::temp_directory_path() / ("pelmora-bench-" + tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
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

  // Ten minutes of autopilot play, saved, then the game started again on that save without it.
  bool LaunchLateGame() {
    if (!Launch(true)) return false;
    Frames(framesPer600Seconds);
    GameMaster::_Instance->Save();
    return Launch(false);
  }
};

}  // namespace bench
