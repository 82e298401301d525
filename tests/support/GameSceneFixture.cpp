#include "tests/support/GameSceneFixture.h"

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/scenefile/SceneLoader.h"
#include "game/buildings/ThemeManager.h"
#include "game/player/CameraScript.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/WindowManager.h"

GameSceneFixture::GameSceneFixture(const std::string& name) {
  ResetInstances();
  dataDir = std::filesystem::temp_directory_path() / ("pelmora-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  Application::persistentDataPath = dataDir.string();
  error = SceneLoader::LoadFile(PELMORA_CONTENT_DIR "/scenes/game.json");
}

GameSceneFixture::~GameSceneFixture() {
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
