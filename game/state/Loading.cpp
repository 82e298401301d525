/*
 * Start and the reflected LoadTheGame both start the same routine, which waits, requests the game
 * scene and then checks once a frame until the load is done.
 */
#include "game/state/Loading.h"

#include <memory>

#include "engine/scenefile/SceneManager.h"

PEL_REGISTER_COMPONENT(Loading);

namespace {

constexpr float waitSeconds = 2.0f;
constexpr int gameScene = 1;

}  // namespace

void Loading::Start() { LoadTheGame(nullptr); }

void Loading::LoadTheGame(Object* /*obj*/) { StartRoutine(this, "LoadingRoutine", LoadingRoutine()); }

Routine Loading::LoadingRoutine() {
  co_await WaitForSeconds(waitSeconds);
  // Held as a local of the coroutine, so the operation outlives each suspension in the loop below.
  const std::shared_ptr<AsyncOperation> load = SceneManager::Get().LoadSceneAsync(gameScene);
  while (!load->isDone) co_await NextFrame();
}

void Loading::ReflectMethods(MethodVisitor& v) {
  v.Method("LoadTheGame", MethodVisitor::Invoker([this](const std::string&) { LoadTheGame(nullptr); }));
}
