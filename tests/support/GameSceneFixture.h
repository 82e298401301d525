#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

// The real game scene loaded into a fresh engine, saving into a folder of this process
// alone, with every registered instance cleared before and after.
class GameSceneFixture : public ::testing::Test {
 protected:
  explicit GameSceneFixture(const std::string& name);
  ~GameSceneFixture() override;
  static void ResetInstances();

  Engine engine;
  std::filesystem::path dataDir;
  std::optional<std::string> error;  // the scene loader's message, if loading failed
};

// The same with the autopilot at the controls and the video manager's statics fresh.
class AutopilotSceneFixture : public GameSceneFixture {
 protected:
  using GameSceneFixture::GameSceneFixture;
  void SetUp() override;
  void TearDown() override;
};
