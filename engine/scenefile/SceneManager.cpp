#include "engine/scenefile/SceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scenefile/JsonValues.h"
#include "engine/scenefile/SceneLoader.h"

PEL_REGISTER_SYSTEM(SceneManager, SystemOrder::scenes);

SceneManager& SceneManager::Get() { return *Engine::Current()->GetSystem<SceneManager>(); }

bool SceneManager::LoadBuildSettings(const std::string& contentDir, std::string* error) {
  const std::string path = contentDir + "/scenes/build.json";
  constexpr size_t maxListBytes = 1u << 20;
  try {
    std::string why;
    const auto text = JsonValues::ReadText(path, maxListBytes, why);
    if (!text) throw std::runtime_error("cannot open the file (" + why + ")");
    const auto list = JsonValues::Parse(*text);
    if (!list.is_array()) throw std::runtime_error("expected an array of scene file names");
    std::vector<std::string> scenes;
    for (const auto& name : list) {
      if (!name.is_string()) throw std::runtime_error("expected an array of scene file names");
      scenes.push_back(contentDir + "/scenes/" + name.get<std::string>());
    }
    buildScenes = std::move(scenes);
  } catch (const std::exception& e) {
    if (error) *error = path + ": " + e.what();
    return false;
  }
  return true;
}

bool SceneManager::LoadScene(int buildIndex, std::string* error) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    if (error) *error = "no scene with build index " + std::to_string(buildIndex);
    return false;
  }
  Engine::Current()->UnloadScene();
  if (auto failure = SceneLoader::LoadFile(buildScenes[static_cast<size_t>(buildIndex)])) {
    if (error) *error = *failure;
    return false;
  }
  activeIndex = buildIndex;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  pending.push_back({buildIndex, Time::frameCount, operation});
  return operation;
}

// A requested load completes at the end of a later frame than the request, so the new
// scene's objects first run on the frame after that.
void SceneManager::EndFrame() {
  if (pending.empty()) return;
  Pending& next = pending.front();
  if (next.requestedFrame >= Time::frameCount || !next.operation->allowSceneActivation) return;
  Pending load = next;
  pending.erase(pending.begin());
  std::string error;
  if (!LoadScene(load.buildIndex, &error)) {
    Debug::LogError(error);
    Application::exitCode = 1;
    Application::Quit();
  }
  load.operation->progress = 1.0f;
  load.operation->isDone = true;
}
