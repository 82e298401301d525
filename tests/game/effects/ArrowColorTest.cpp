#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/effects/ArrowColor.h"

namespace {

const glm::vec4 offColor{0.2f, 0.2f, 0.2f, 1.0f};
const glm::vec4 onColor{1.0f, 0.9f, 0.1f, 1.0f};
constexpr float frame = 0.01f;

// How far an arrow is lit: 0 at offColor, 1 at onColor (read on the red channel).
float Lit(const MeshRenderer* arrow) { return (arrow->color.r - offColor.r) / (onColor.r - offColor.r); }

class ArrowColorTest : public ::testing::Test {
 protected:
  Engine engine;
  Node* row = engine.CreateNode("row");
  ArrowColor* lights = nullptr;
  std::vector<MeshRenderer*> arrows;

  void Build(int count) {
    row->SetActive(false);
    lights = row->AddComponent<ArrowColor>();
    lights->onColor = onColor;
    lights->offColor = offColor;
    for (int i = 0; i < count; ++i) {
      auto* arrow = engine.CreateNode("arrow", row)->AddComponent<MeshRenderer>();
      arrow->color = glm::vec4(0, 1, 0, 1);  // whatever the scene gave it
      arrows.push_back(arrow);
      lights->arrows.push_back(Ref<MeshRenderer>(arrow));
    }
    row->SetActive(true);
  }
  void RunFor(float seconds) {
    const float end = Time::time + seconds;
    while (Time::time < end - frame / 2) engine.Frame(frame);
  }
  bool AllOff() const {
    for (const MeshRenderer* a : arrows)
      if (a->color != offColor) return false;
    return true;
  }
};

TEST_F(ArrowColorTest, AllArrowsGoOffAtOnceAndStayOffForThreeSeconds) {
  Build(5);
  EXPECT_TRUE(AllOff());
  RunFor(2.95f);
  EXPECT_TRUE(AllOff());
  RunFor(0.1f);
  EXPECT_GT(Lit(arrows[0]), 0.0f) << "the first arrow lights once the pause is over";
}

TEST_F(ArrowColorTest, EachArrowFlashesOnAndBackWithinSevenTenthsOfASecond) {
  Build(25);  // a row long enough that no arrow's turn comes again within its flash
  RunFor(3.0f);
  float peak = 0.0f, peakTime = 0.0f;
  while (Time::time < 3.8f) {
    engine.Frame(frame);
    if (Lit(arrows[0]) > peak) peak = Lit(arrows[0]), peakTime = Time::time;
  }
  EXPECT_GT(peak, 0.97f);
  EXPECT_NEAR(peakTime, 3.35f, 0.03f);
  EXPECT_LT(Lit(arrows[0]), 0.01f) << "back at offColor after 0.7 s";
  // The wave runs along the row: the fifth arrow peaks 4 × 0.04 s after the first.
  EXPECT_GT(Lit(arrows[4]), Lit(arrows[0]));
}

TEST_F(ArrowColorTest, SeveralNeighboursAreLitAtOnceInAWaveAlongTheRow) {
  Build(25);
  RunFor(3.3f);
  // At 0.3 s into the wave the first arrows are near full and the later ones still rising.
  EXPECT_GT(Lit(arrows[0]), Lit(arrows[3]));
  EXPECT_GT(Lit(arrows[3]), Lit(arrows[6]));
  EXPECT_GT(Lit(arrows[6]), 0.0f);
  EXPECT_EQ(arrows[9]->color, offColor) << "not yet reached by the wave";
}

TEST_F(ArrowColorTest, InAShortRowTheFlashRestartsFromOffBeforeItEnds) {
  Build(3);  // each arrow's turn comes every 0.12 s, long before its 0.35 s rise ends
  RunFor(3.0f);
  float peak = 0.0f;
  while (Time::time < 4.0f) {
    engine.Frame(frame);
    peak = std::max(peak, Lit(arrows[1]));
  }
  EXPECT_GT(peak, 0.1f);
  EXPECT_LT(peak, 0.45f) << "never reaches onColor: every turn starts it again from offColor";
}

TEST_F(ArrowColorTest, ReactivationStartsAgainDarkWithTheThreeSecondPause) {
  Build(25);
  RunFor(3.5f);
  ASSERT_FALSE(AllOff());
  row->SetActive(false);
  row->SetActive(true);
  EXPECT_TRUE(AllOff());
  RunFor(2.9f);
  EXPECT_TRUE(AllOff()) << "the old wave stopped with the deactivation";
  RunFor(0.2f);
  EXPECT_FALSE(AllOff());
}

TEST_F(ArrowColorTest, AnEmptyRowIdlesQuietly) {
  Build(0);
  RunFor(4.0f);
  EXPECT_TRUE(lights->IsActiveAndEnabled());
}

TEST_F(ArrowColorTest, ADestroyedArrowIsSkipped) {
  Build(2);
  Destroy(arrows[0]->node);
  arrows.erase(arrows.begin());
  RunFor(3.1f);
  EXPECT_GT(Lit(arrows[0]), 0.0f);
}

}  // namespace
