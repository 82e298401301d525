#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/window/WindowApp.h"

// One engine and one offscreen window per case, at the phone's 540 x 960 unless a case sets
// `screen` before SetUp.
class WindowTest : public ::testing::Test {
 protected:
  glm::ivec2 screen{540, 960};

  void SetUp() override;
  void TearDown() override;

  // Scene pieces built in code.
  Node* AddMesh(const std::string& mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 color, Node* parent = nullptr);
  Node* AddCamera(glm::vec3 position, glm::vec3 euler, glm::vec4 background = {0.55f, 0.8f, 0.95f, 1.0f});
  Node* AddCanvas();  // a screen canvas at one canvas unit per pixel
  Node* AddUiRect(Node* parent, glm::vec2 centre, glm::vec2 size);  // centred on a point of the screen

  bool LoadGameScene();                         // build index 1 of content/
  bool LoadTestScene(const std::string& file);  // a scene under tests/window/scenes/
  void RunFrames(int count);
  std::vector<uint8_t> Render();  // one more frame, read back
  std::vector<uint8_t> Pixels() { return app->GetRenderer().ReadPixels(); }
  glm::ivec2 Size() { return app->GetRenderer().FrameSize(); }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<WindowApp> app;
};

// Colour checks on a frame read back from GL (RGBA, bottom row first).
namespace PixelCheck {

glm::vec3 At(const std::vector<uint8_t>& rgba, glm::ivec2 size, glm::ivec2 p);  // 0..1
// Pixels of the same hue and saturation as `color`, at 45% to 150% of its brightness: what a
// surface of that colour looks like under the light.
int CountLike(const std::vector<uint8_t>& rgba, const glm::vec3& color, float tolerance = 0.03f);
int CountNear(const std::vector<uint8_t>& rgba, const glm::vec3& color, float distance);  // per channel
int DistinctColours(const std::vector<uint8_t>& rgba);
bool LooksLike(const glm::vec3& pixel, const glm::vec3& color, float tolerance = 0.03f);

}  // namespace PixelCheck
