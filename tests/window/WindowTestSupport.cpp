/*
 * Builds the engine and window that the window tests share, and the checks they make on the
 * pixels. SetUp puts the global state back to known values before it creates the engine and the
 * application on top of it. A test then adds nodes or loads a scene, runs frames of a fixed
 * length, and reads the picture back as RGBA bytes. The pixel helpers work on those bytes alone
 * and need no window.
 */
#include "tests/window/WindowTestSupport.h"

#include <set>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

void WindowTest::SetUp() {
  Application::quitRequested = false;
  Application::exitCode = 0;
  Application::contentPath = PELMORA_CONTENT_DIR;
  // A fixed seed gives each test the same random numbers, whatever ran before it.
  Random::InitState(1);
  Screen::width = screen.x;
  Screen::height = screen.y;
  engine = std::make_unique<Engine>();
  WindowApp::Options options;
  options.width = screen.x;
  options.height = screen.y;
  options.fixedStep = true;
  app = std::make_unique<WindowApp>(*engine, options);
  std::string error;
  ASSERT_TRUE(app->Open(&error)) << error;
}

void WindowTest::TearDown() {
  // The application was built on a reference to the engine, so it has to go first.
  app.reset();
  engine.reset();
}

Node* WindowTest::AddMesh(const std::string& mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 color, Node* parent) {
  Node* n = engine->CreateNode(mesh, parent);
  n->SetLocalPosition(position);
  n->SetLocalScale(scale);
  auto* r = n->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->color = color;
  return n;
}

Node* WindowTest::AddCamera(glm::vec3 position, glm::vec3 euler, glm::vec4 background) {
  Node* n = engine->CreateNode("Camera");
  n->SetLocalPosition(position);
  n->SetLocalRotation(Mathf::FromEuler(euler));
  n->AddComponent<Camera>()->backgroundColor = background;
  return n;
}

Node* WindowTest::AddCanvas() {
  Node* n = engine->CreateNode("Canvas");
  n->AddComponent<Canvas>();
  return n;
}

Node* WindowTest::AddUiRect(Node* parent, glm::vec2 centre, glm::vec2 size) {
  Node* n = engine->CreateNode("Element", parent);
  auto* rect = n->AddComponent<UIRect>();
  // With both anchors on one point, the size does not stretch with the parent and the position is
  // an offset from the parent's lower left corner.
  rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
  rect->anchoredPosition = centre;
  rect->sizeDelta = size;
  return n;
}

std::vector<uint8_t> WindowTest::Render() {
  // Reading the picture moves the game on by 1/60 s, so two calls may differ; Pixels reads without
  // stepping.
  RunFrames(1);
  return Pixels();
}

bool WindowTest::LoadGameScene() {
  std::string error;
  SceneManager& scenes = SceneManager::Get();
  // The scene is only tried once the build settings have loaded, so the error belongs to the step
  // that failed first.
  const bool ok = scenes.LoadBuildSettings(Application::contentPath, &error) && scenes.LoadScene(1, &error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

bool WindowTest::LoadTestScene(const std::string& file) {
  const auto failure = SceneLoader::LoadFile(std::string(PELMORA_WINDOW_TEST_DIR) + "/scenes/" + file);
  // The message is read only when the check fails, which is when there is one.
  EXPECT_FALSE(failure) << *failure;
  return !failure;
}

void WindowTest::RunFrames(int count) {
  for (int i = 0; i < count; ++i) app->RunFrame(1.0f / 60.0f);
}

namespace PixelCheck {

glm::vec3 At(const std::vector<uint8_t>& rgba, glm::ivec2 size, glm::ivec2 p) {
  // Four bytes a pixel, row by row from the bottom: in a frame 540 wide, (10, 2) starts at (2 *
  // 540 + 10) * 4 = 4360.
  const size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(size.x) + static_cast<size_t>(p.x)) * 4;
  return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
}

bool LooksLike(const glm::vec3& pixel, const glm::vec3& color, float tolerance) {
  const float pixelSum = pixel.r + pixel.g + pixel.b, colorSum = color.r + color.g + color.b;
  // Turns away pixels that are too dark or too bright, and black ones before the division below. A
  // black colour therefore matches nothing.
  if (pixelSum < colorSum * 0.45f || pixelSum > colorSum * 1.5f || pixelSum <= 0.0f) return false;
  // Dividing by the sum removes brightness: (0.2, 0.4, 0.2) and (0.1, 0.2, 0.1) both become (0.25,
  // 0.5, 0.25).
  const glm::vec3 a = pixel / pixelSum, b = color / colorSum;
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(tolerance)));
}

int CountLike(const std::vector<uint8_t>& rgba, const glm::vec3& color, float tolerance) {
  int n = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (LooksLike(glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f, color, tolerance)) ++n;
  return n;
}

int CountNear(const std::vector<uint8_t>& rgba, const glm::vec3& color, float distance) {
  int n = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const glm::vec3 p = glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    // Brightness counts here, unlike in CountLike: each channel has to be within the distance by
    // itself.
    if (glm::all(glm::lessThanEqual(glm::abs(p - color), glm::vec3(distance)))) ++n;
  }
  return n;
}

int DistinctColours(const std::vector<uint8_t>& rgba) {
  // Each colour is packed into one number of 24 bits; alpha is left out, so it makes no colour
  // distinct.
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    seen.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | uint32_t(rgba[i + 2]));
  return static_cast<int>(seen.size());
}

}  // namespace PixelCheck
