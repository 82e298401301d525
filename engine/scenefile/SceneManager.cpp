/*
 * Keeps the list of scene files that a build index refers to and swaps the current scene for one
 * of them. LoadBuildSettings fills the list, LoadScene swaps at once, and LoadSceneAsync only
 * queues a request that EndFrame later passes to LoadScene.
 */
#include "engine/scenefile/SceneManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonFile.h"
#include "engine/scenefile/SceneLoader.h"

PEL_REGISTER_SYSTEM(SceneManager, SystemOrder::scenes);

SceneManager& SceneManager::Get() { return *Engine::Current()->GetSystem<SceneManager>(); }

bool SceneManager::LoadBuildSettings(const std::string& contentDir, std::string* error) {
  const std::string path = contentDir + "/scenes/build.json";
  constexpr size_t maxListBytes = 1u << 20;
  std::string failure;
  const auto list = JsonFile::ReadFile(path, maxListBytes, "file", failure);
  const auto isName = [](const nlohmann::json& name) { return name.is_string(); };
  if (list && !(list->is_array() && std::all_of(list->begin(), list->end(), isName)))
    failure = path + ": expected an array of scene file names";
  if (!failure.empty()) {
    if (error) *error = failure;
    return false;
  }
  // Taken whole or not at all: a faulty list leaves the one before it.
  buildScenes.clear();
  for (const auto& name : *list) buildScenes.push_back(contentDir + "/scenes/" + name.get<std::string>());
  return true;
}

bool SceneManager::LoadScene(int buildIndex, std::string* error) {
  // Tested before the unload, so a bad index leaves the current scene standing.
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
  // The index is not tested here; a bad one fails in LoadScene when EndFrame reaches it.
  pending.push_back({buildIndex, Time::frameCount, operation});
  return operation;
}

// A requested load completes at the end of a later frame than the request, so the new
// scene's objects first run on the frame after that.
void SceneManager::EndFrame() {
  if (pending.empty()) return;
  Pending& next = pending.front();
  // A request made in frame 10 waits until frame 11 at the earliest. Only the front is looked at,
  // so a handle that holds back activation also holds every request behind it.
  if (next.requestedFrame >= Time::frameCount || !next.operation->allowSceneActivation) return;
  // Copied and removed before loading, since a LoadSceneAsync call made during the load would grow
  // the vector and invalidate the reference.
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
