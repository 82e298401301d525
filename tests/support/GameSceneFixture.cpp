/*
 * Loads the game scene for a test and clears up after it. Instances are reset and the data path
 * points to an empty folder before the scene loads, so nothing from an earlier test reaches it.
 */
#include "tests/support/GameSceneFixture.h"

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/scenefile/SceneLoader.h"
#include "game/buildings/ThemeManager.h"
#include "game/player/Autopilot.h"
#include "game/player/CameraScript.h"
#include "game/services/AdvertisementManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/WindowManager.h"
#include "tests/support/TestFiles.h"

GameSceneFixture::GameSceneFixture(const std::string& name) {
  ResetInstances();
  dataDir = test_files::FreshDir(name);
  Application::persistentDataPath = dataDir.string();
  error = SceneLoader::LoadFile(PELMORA_CONTENT_DIR "/scenes/game.json");
}

GameSceneFixture::~GameSceneFixture() {
  // Runs while the engine member is still alive, since members are destroyed only after this body.
  ResetInstances();
  std::filesystem::remove_all(dataDir);
}

void GameSceneFixture::ResetInstances() {
  GameMaster::ResetStatics();
  GameController::ResetStatics();
  WindowManager::ResetStatics();
  CameraScript::ResetStatics();
  ThemeManager::ResetStatics();
}

void AutopilotSceneFixture::SetUp() {
  // A failure here skips the test body, but TearDown() still runs and clears the flag.
  ASSERT_EQ(error, std::nullopt);
  AdvertisementManager::ResetStatics();
  Autopilot::requested = true;
}

void AutopilotSceneFixture::TearDown() {
  Autopilot::requested = false;
  AdvertisementManager::ResetStatics();
}
