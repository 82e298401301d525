/*
 * Steps an Engine by hand to check that a start-up scene with a Loading component gives way to the
 * next scene after about two seconds. SetUp writes two small scene files and registers them in
 * order, so index 0 is the start-up scene and index 1 the game scene.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/scenefile/SceneManager.h"
#include "tests/support/TestFiles.h"

namespace {

class LoadingTest : public ::testing::Test {
 protected:
  Engine engine;
  std::filesystem::path dir = test_files::FreshDir("loading-test");

  void SetUp() override {
    std::filesystem::create_directories(dir);
    Write("startup.json", R"({"nodes": [{"name": "Splash", "components": [{"type": "Loading"}]}]})");
    Write("game.json", R"({"nodes": [{"name": "World"}]})");
    SceneManager::Get().SetBuildScenes({(dir / "startup.json").string(), (dir / "game.json").string()});
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(LoadingTest, TheStartUpSceneShowsForTwoSecondsThenTheGameSceneReplacesIt) {
  ASSERT_TRUE(SceneManager::Get().LoadScene(0));
  const float frame = 1.0f / 60.0f;
  int frames = 0;
  // The cap of 600 frames, 10 s of game time, makes the test fail instead of running forever if
  // the scene never changes.
  while (SceneManager::Get().ActiveSceneIndex() == 0 && frames < 600) {
    engine.Frame(frame);
    ++frames;
  }
  EXPECT_EQ(SceneManager::Get().ActiveSceneIndex(), 1);
  EXPECT_GE(frames * frame, 2.0f) << "at least 2 s on the start-up scene";
  // Three frames of leeway: the change has to come by about 2.05 s, or frame 123.
  EXPECT_LE(frames * frame, 2.0f + 3 * frame);
  EXPECT_NE(FindNode("World"), nullptr);
  EXPECT_EQ(FindNode("Splash"), nullptr);
}

}  // namespace
