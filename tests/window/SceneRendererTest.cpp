/*
 * Draws small scenes built in code and judges each frame by its pixels, read back from the window,
 * and by the renderer's own draw list and counters. The fixture's cases share a camera above the
 * origin, so a mesh placed there covers the centre pixel that many checks sample. The list and the
 * counters describe the last frame drawn, so a case changes the scene, renders, and then reads
 * them. The context comparison stands outside the fixture, because it builds an engine and a
 * window of its own for each kind of context.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleBurst.h"
#include "engine/ui/WorldText.h"
#include "tests/window/WindowTestSupport.h"

namespace {

class SceneRendererTest : public WindowTest {
 protected:
  // Looking straight down from 40 units: screen up is world +z.
  void SetUp() override {
    // The base comes first: it sets up the engine that the camera's node goes into.
    WindowTest::SetUp();
    AddCamera({0, 40, 0}, {90, 0, 0}, glm::vec4(background, 1.0f));
  }
  const DrawList& List() { return app->GetRenderer().LastDrawList(); }
  const DrawStats& Stats() { return app->GetRenderer().Stats(); }
  glm::vec3 Centre(const std::vector<uint8_t>& pixels) { return PixelCheck::At(pixels, Size(), Size() / 2); }

  glm::vec3 background{0.2f, 0.4f, 0.6f};
};

TEST_F(SceneRendererTest, TheCameraBackgroundFillsAnEmptyView) {
  const auto pixels = Render();
  // The background is 51, 102 and 153 in bytes; a distance of 1.5 steps of 255 forgives a channel
  // that is rounded one step off.
  EXPECT_EQ(PixelCheck::CountNear(pixels, background, 1.5f / 255.0f), Size().x * Size().y);
}

TEST_F(SceneRendererTest, DrawsEachMeshInOneCallHoweverManyCopies) {
  for (int count : {1, 100, 10000}) {
    SCOPED_TRACE(count);
    // Clears the previous round's boxes, which would add to the instance count. The fixture's
    // camera goes with them, hence the new one.
    engine->UnloadScene();
    AddCamera({0, 40, 0}, {90, 0, 0});
    // Rows of 100 boxes, 0.25 apart: box 9999 lands at x = z = 12.25. The whole grid has to stay
    // in view, or culling would lower the instance count.
    for (int i = 0; i < count; ++i)
      AddMesh("box", {float(i % 100) * 0.25f - 12.5f, 0.0f, float(i / 100) * 0.25f - 12.5f}, glm::vec3(0.2f),
              {1.0f, 0.85f, 0.2f, 1.0f});
    Render();
    EXPECT_EQ(Stats().drawCalls, 1);
    EXPECT_EQ(Stats().instances, size_t(count));
  }
}

TEST_F(SceneRendererTest, MeshesOffScreenAreLeftOut) {
  AddMesh("box", {0, 0, 0}, glm::vec3(1.0f), glm::vec4(1.0f));
  AddMesh("box", {500, 0, 0}, glm::vec3(1.0f), glm::vec4(1.0f));
  Render();
  EXPECT_EQ(Stats().instances, 1u);
}

TEST_F(SceneRendererTest, InactiveNodesAndDisabledRenderersAreNotDrawn) {
  Node* parent = engine->CreateNode("Parent");
  AddMesh("sphere", {0, 0, 0}, glm::vec3(10.0f), glm::vec4(1.0f), parent);
  Node* disabled = AddMesh("box", {0, 0, 0}, glm::vec3(10.0f), glm::vec4(1.0f));
  disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
  // The sphere's own node stays active, so it has to vanish through its parent, while the box
  // vanishes through its renderer alone.
  parent->SetActive(false);
  const auto pixels = Render();
  EXPECT_EQ(Stats().drawCalls, 0);
  EXPECT_EQ(PixelCheck::CountNear(pixels, background, 1.5f / 255.0f), Size().x * Size().y);
}

TEST_F(SceneRendererTest, AMaterialWinsOverTheRendererColour) {
  Material& red = engine->AddMaterial("Red");
  red.color = {0.9f, 0.1f, 0.1f, 1.0f};
  Node* box = AddMesh("box", {0, 0, 0}, {30, 1, 30}, {0.1f, 0.1f, 0.9f, 1.0f});
  box->GetComponent<MeshRenderer>()->material = &red;
  const glm::vec3 c = Centre(Render());
  EXPECT_GT(c.r, 3.0f * c.b);
}

TEST_F(SceneRendererTest, SeeThroughRenderersBlendWithWhatIsBehind) {
  AddMesh("box", {0, -1, 0}, {30, 1, 30}, {0.0f, 0.0f, 1.0f, 1.0f});
  // Half alpha puts this box in the transparent list of the "box" batch, apart from the opaque
  // blue one below it. The centre pixel must keep some of both colours.
  AddMesh("box", {0, 1, 0}, {5, 1, 5}, {1.0f, 0.0f, 0.0f, 0.5f});
  const glm::vec3 c = Centre(Render());
  EXPECT_GT(c.r, 0.2f);
  EXPECT_GT(c.b, 0.2f);
  EXPECT_EQ(List().batches.at("box").transparent.size(), 1u);
}

TEST_F(SceneRendererTest, ShadowCastersDarkenTheGroundBeneathThem) {
  Node* ground = AddMesh("box", {0, -0.5f, 0}, {40, 1, 40}, glm::vec4(1.0f));
  ground->tag = "ground";
  Node* ball = AddMesh("sphere", {0, 4, 0}, glm::vec3(2.0f), {1, 0.5f, 0.2f, 1});
  const auto plain = Render();
  // The ball is in both frames and only this flag changes, so the differences between them come
  // from the shadow.
  ball->GetComponent<MeshRenderer>()->castShadow = true;
  const auto shaded = Render();
  int darker = 0, lighter = 0;
  for (size_t i = 0; i < plain.size(); i += 4) {
    // Sums the change over red, green and blue: a pixel going from 200 to 180 in each gives -60
    // and counts as darker. Brightening by more than 3 in total counts as lighter, which a shadow
    // must never cause.
    const int change = int(shaded[i]) + shaded[i + 1] + shaded[i + 2] - plain[i] - plain[i + 1] - plain[i + 2];
    darker += change < -30;
    lighter += change > 3;
  }
  EXPECT_GT(darker, 200);
  EXPECT_EQ(lighter, 0);
  ASSERT_EQ(List().shadows.size(), 1u);
  // The ground's top is at y = 0, and the shadow lies 0.02 above it. Column 3 of the model matrix
  // is its translation.
  EXPECT_NEAR(List().shadows[0].model[3].y, 0.02f, 1e-4f);
}

TEST_F(SceneRendererTest, WaterShowsItsShallowAndFoamColoursFromTheMaterial) {
  Material& water = engine->AddMaterial("Water");
  water.SetColor("_DepthGradientShallow", {0.9f, 0.15f, 0.15f, 1.0f});
  water.SetColor("_FoamColor", {0.1f, 1.0f, 0.1f, 1.0f});
  Node* plane = AddMesh("water", {0, 0, 0}, {200, 1, 200}, glm::vec4(1.0f));
  plane->GetComponent<MeshRenderer>()->material = &water;
  auto pixels = Render();
  int reddish = 0, greenish = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // Comparing channels with each other, not with fixed values, lets the hue be recognised at
    // different brightnesses.
    reddish += pixels[i] > 2 * pixels[i + 1] && pixels[i] > 2 * pixels[i + 2];
    greenish += pixels[i + 1] > 2 * pixels[i] && pixels[i + 1] > 2 * pixels[i + 2];
  }
  EXPECT_GT(reddish, Size().x * Size().y / 2);
  EXPECT_GT(greenish, 100);
  EXPECT_EQ(List().water.size(), 1u);

  // The same material is edited between two frames, so the second must pick up the new colour and
  // not one kept from the first.
  water.SetColor("_DepthGradientShallow", {0.1f, 0.2f, 0.9f, 1.0f});
  const glm::vec3 c = Centre(Render());
  EXPECT_GT(c.b, c.r);
}

TEST_F(SceneRendererTest, ParticlesOfABurstAreDrawnWhileTheyLive) {
  Node* node = engine->CreateNode("Burst");
  auto* burst = node->AddComponent<ParticleBurst>();
  burst->count = 30;
  burst->lifetime = 0.5f;
  burst->lifetimeVariation = 0.0f;
  burst->mesh = "sphere";
  burst->Play();
  Render();
  EXPECT_EQ(Stats().instances, 30u);
  // With no variation all 30 particles end together at half a second, which these 40 frames have
  // to outlast.
  RunFrames(40);
  EXPECT_EQ(Stats().instances, 0u);
}

TEST_F(SceneRendererTest, AnUnknownMeshIsDrawnAsABoxAndReportedOnce) {
  LogCapture log;
  AddMesh("teapot", {0, 0, 0}, glm::vec3(5.0f), glm::vec4(1.0f));
  // Three frames, yet one message: the report must not repeat with each draw.
  RunFrames(3);
  EXPECT_EQ(log.Count("no mesh called 'teapot'"), 1);
  EXPECT_EQ(List().batches.at("box").opaque.size(), 1u);
}

TEST_F(SceneRendererTest, WorldLabelsAreDrawnWhereTheirNodeIs) {
  AddMesh("box", {0, -0.5f, 0}, {60, 1, 60}, {0.1f, 0.1f, 0.1f, 1.0f});
  // The lit ground without the label, kept as the reference for the hole of the O.
  const glm::vec3 dark = Centre(Render());
  Node* node = engine->CreateNode("Label");
  node->SetLocalPosition({0, 0.5f, 0});
  auto* label = node->AddComponent<WorldText>();
  label->text = std::string(1, 'O');
  label->fontSize = 8.0f;
  label->color = glm::vec4(1.0f);
  const auto pixels = Render();
  // The ring of the O is white, its middle still the ground.
  EXPECT_NEAR(Centre(pixels).r, dark.r, 0.02f);
  EXPECT_GT(PixelCheck::CountNear(pixels, glm::vec3(1.0f), 0.1f), 500);
}

// The showcase scene holds every kind of thing drawn: each mesh, water, particles, shadows,
// world labels and interface shapes and text.
TEST(ContextTest, TheSameShadersDrawOnAnEsAndADesktopContext) {
  std::vector<uint8_t> frames[2];
  for (bool es : {true, false}) {
    SCOPED_TRACE(es ? "ES 3.0" : "3.3 core");
    // The same seed for both rounds, so that anything random in the scene falls alike in the two
    // pictures.
    Random::InitState(1);
    Screen::width = 540;
    Screen::height = 960;
    Application::contentPath = PELMORA_CONTENT_DIR;  // the font
    // Engine and window live for one round, so the first context is gone before the second opens.
    // The app is declared after the engine it refers to and is therefore destroyed before it.
    Engine engine;
    WindowApp::Options options;
    options.allowEs = es;
    WindowApp app(engine, options);
    std::string error;
    ASSERT_TRUE(app.Open(&error)) << error;
    EXPECT_EQ(app.Window().IsEs(), es);
    const auto failure = SceneLoader::LoadFile(std::string(PELMORA_WINDOW_TEST_DIR) + "/scenes/showcase.json");
    ASSERT_FALSE(failure) << *failure;
    LogCapture log;
    for (int i = 0; i < 3; ++i) app.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    frames[es ? 0 : 1] = app.GetRenderer().ReadPixels();
    // Guards the comparison below, which two equally blank frames would pass.
    EXPECT_GT(PixelCheck::DistinctColours(frames[es ? 0 : 1]), 1000);
  }
  ASSERT_EQ(frames[0].size(), frames[1].size());
  int differ = 0;
  // Compares byte by byte and lets a channel be 8 steps off. At 540 x 960 a frame has 2073600
  // bytes, so fewer than 20736 may differ by more.
  for (size_t i = 0; i < frames[0].size(); ++i) differ += std::abs(int(frames[0][i]) - int(frames[1][i])) > 8;
  EXPECT_LT(differ, int(frames[0].size() / 100)) << "both contexts draw the same picture";
}

}  // namespace
