/*
 * Lets a test play, kill and restart the game against one save folder. Launch builds a new engine
 * and runs it until the game scene is active, and Kill drops the engine and the class-wide state
 * but leaves the folder, so a second Launch reads what the first one saved. The other helpers need
 * a launched game, as they go through the engine or the singletons.
 */
#pragma once
// The game started as a player starts it (the start-up scene, a save folder of this
// process, then the game scene) and ended without its quit handlers, like a SIGKILL.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/scenefile/SceneManager.h"
#include "game/buildings/ThemeManager.h"
#include "game/harvest/ParticleManager.h"
#include "game/harvest/PowerUpManager.h"
#include "game/player/CameraScript.h"
#include "game/player/PlayerMovement.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/state/ClassState.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/WindowManager.h"
#include "tests/support/TestFiles.h"

inline constexpr float launchFrame = 1.0f / 60.0f;

class GameLaunch : public ::testing::Test {
 protected:
  explicit GameLaunch(const std::string& tag) : dir(test_files::FreshDir(tag)) {}
  ~GameLaunch() override {
    // The engine goes before its save folder is deleted.
    Kill();
    std::filesystem::remove_all(dir);
  }

  // A fresh process: class-wide state as class initialisation leaves it.
  static void ResetProcess() { ClassState::ResetAll(); }

  void Launch() {
    Kill();
    engine.emplace();
    Application::persistentDataPath = dir.string();
    Application::contentPath = PELMORA_CONTENT_DIR;
    SceneManager& scenes = SceneManager::Get();
    std::string error;
    ASSERT_TRUE(scenes.LoadBuildSettings(PELMORA_CONTENT_DIR, &error)) << error;
    ASSERT_TRUE(scenes.LoadScene(0, &error)) << error;
    // Waits for the start-up scene to hand over by itself, for at most 600 frames or 10 seconds of
    // game time. The assertion below tells a timeout from success.
    for (int i = 0; i < 600 && scenes.ActiveSceneIndex() != 1; ++i) Frames(1);
    ASSERT_EQ(scenes.ActiveSceneIndex(), 1);
    Frames(2);
  }

  // Like SIGKILL: the engine goes away without Application::NotifyQuit.
  void Kill() {
    // The engine is torn down first, so code that runs during its destruction still finds the
    // class-wide state. With no engine running, reset does nothing.
    engine.reset();
    ResetProcess();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Frame(launchFrame);
  }

  static Node* Player() { return GameController::_instance->mainPlayer.Get(); }
  static PlayerMovement* Movement() { return Player()->GetComponent<PlayerMovement>(); }
  void StandOn(Node& spot) { Player()->SetPosition(spot.Position()); }
  void WalkAway() { Player()->SetPosition({0.0f, 0.0f, 0.0f}); }

  template <class T>
  T* Find() {
    return engine->FindObjectOfType<T>();
  }
  static int Carried() {
    int sum = 0;
    // Adds up all kinds, so tests can compare totals without naming one.
    for (const auto& [kind, count] : GameMaster::collectdCorns) sum += count;
    return sum;
  }
  static void Save() { GameMaster::_Instance->Save(); }

  // Lives as long as the fixture, across every Kill and Launch.
  std::filesystem::path dir;
  std::optional<Engine> engine;
};

