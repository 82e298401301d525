/*
 * Draws the game's opening view and checks that the ground, the HUD texts and the player can
 * really be seen. The text and player tests compare two frames, one as the game shows it and one
 * with the thing in question hidden, and count the pixels that changed where it should be. What is
 * hidden stays hidden, as the test ends there.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/window/WindowTestSupport.h"

namespace {

// The game's own scene, as the player first sees it.
class GameSceneRenderTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(LoadGameScene());
    RunFrames(5);
  }
  static int CountChanged(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, glm::ivec2 size,
                          glm::vec2 min, glm::vec2 max) {
    // The rectangle is clipped to the picture, so bounds reaching past an edge read no pixel
    // outside it. Differences of 0.15 or less in colour do not count.
    int changed = 0;
    for (int y = std::max(0, int(min.y)); y < std::min(size.y, int(max.y)); ++y)
      for (int x = std::max(0, int(min.x)); x < std::min(size.x, int(max.x)); ++x)
        changed += glm::length(PixelCheck::At(a, size, {x, y}) - PixelCheck::At(b, size, {x, y})) > 0.15f;
    return changed;
  }
};

TEST_F(GameSceneRenderTest, ShowsTheGroundUnderASkyAtPhoneSize) {
  const auto pixels = Pixels();
  EXPECT_EQ(Size(), glm::ivec2(540, 960));
  EXPECT_GT(PixelCheck::DistinctColours(pixels), 1);
  // The widest renderer tagged "ground" is the field itself.
  const MeshRenderer* ground = nullptr;
  // Size is judged by the footprint, x times z in world scale; a tagged node without a renderer is
  // passed over.
  float widest = 0.0f;
  for (Node* n : engine->FindWithTag("ground")) {
    const glm::vec3 s = n->LossyScale();
    if (auto* r = n->GetComponent<MeshRenderer>(); r && s.x * s.z > widest) {
      ground = r;
      widest = s.x * s.z;
    }
  }
  ASSERT_NE(ground, nullptr);
  // A tenth of the picture is 51,840 pixels.
  EXPECT_GT(PixelCheck::CountLike(pixels, glm::vec3(ground->EffectiveColor())), 540 * 960 / 10);
}

TEST_F(GameSceneRenderTest, HudTextsStandOutFromWhatIsBehindThem) {
  std::vector<Text*> texts;
  for (Graphic* g : UISystem::Get()->GraphicsInDrawOrder())
    if (auto* t = dynamic_cast<Text*>(g); t && !t->text.empty() && t->color.a > 0.5f) texts.push_back(t);
  ASSERT_FALSE(texts.empty()) << "the game scene shows a HUD";
  const auto shown = Pixels();
  // Clearing the alpha hides the glyphs but leaves the nodes active, so their rectangles can still
  // be measured below.
  for (Text* t : texts) t->color.a = 0.0f;
  const auto hidden = Render();
  for (Text* t : texts) {
    SCOPED_TRACE(t->node->Path());
    const LocalRect bounds = t->Rect()->ScreenBounds();
    if (bounds.size.x <= 0.0f || bounds.Max().y < 0.0f || bounds.min.y > float(Size().y)) continue;
    EXPECT_GT(CountChanged(shown, hidden, Size(), bounds.min, bounds.Max()), 20);
  }
}

TEST_F(GameSceneRenderTest, ThePlayerStandsNearTheScreenCentre) {
  const auto players = engine->FindWithTag("Player");
  ASSERT_FALSE(players.empty()) << "the game scene has a player";
  Node* player = players.front();
  const glm::vec3 p = Camera::main()->WorldToScreenPoint(player->Position() + glm::vec3(0, 1.5f, 0));
  EXPECT_GT(p.x, Size().x * 0.3f);
  EXPECT_LT(p.x, Size().x * 0.7f);
  EXPECT_GT(p.y, Size().y * 0.25f);
  EXPECT_LT(p.y, Size().y * 0.75f);
  const auto shown = Pixels();
  player->SetActive(false);
  const auto hidden = Render();
  // The window is 80 pixels square around the projected point, 1.5 units above the player's
  // origin, so 200 is about 3% of its 6400 pixels.
  EXPECT_GT(CountChanged(shown, hidden, Size(), glm::vec2(p) - 40.0f, glm::vec2(p) + 40.0f), 200);
}

}  // namespace
