#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

// The handle of an asynchronous scene load.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
  bool allowSceneActivation = true;
};

// Scenes by build index (the order of content/scenes/build.json). A load replaces the
// current scene on a later frame, keeping the objects marked to be kept alive.
class SceneManager : public EngineSystem {
 public:
  static SceneManager& Get();  // the current engine's

  bool LoadBuildSettings(const std::string& contentDir, std::string* error);
  void SetBuildScenes(std::vector<std::string> files) { buildScenes = std::move(files); }
  int SceneCount() const { return static_cast<int>(buildScenes.size()); }

  // Loads at once; false with the loader's message on failure.
  bool LoadScene(int buildIndex, std::string* error = nullptr);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  int ActiveSceneIndex() const { return activeIndex; }

  void EndFrame() override;

 private:
  std::vector<std::string> buildScenes;
  int activeIndex = -1;
  struct Pending {
    int buildIndex;
    int requestedFrame;
    std::shared_ptr<AsyncOperation> operation;
  };
  std::vector<Pending> pending;
};
