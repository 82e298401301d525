/*
 * Checks the arrow that points the player to a quest target. Each test places a target by the
 * pixel it should project to, runs frames, and reads back whether the root is active, its heading,
 * the arrow's position or its colour. The root carries the heading and the arrow sits a fixed
 * distance along it, held inside the screen margins. Heading comes from player and target in the
 * world, while visibility comes from the target's screen point, so the tests move the two
 * separately.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/state/GameController.h"
#include "game/ui/WindowQuestPointer.h"

namespace {

// A 1080 x 1920 portrait screen (margin 121.5 px), a camera looking along +z from the origin,
// the player, and the pointer on a screen-space canvas: the root and its arrow.
class QuestPointer : public ::testing::Test {
 protected:
  Engine engine;
  Camera* camera = nullptr;
  Node* player = nullptr;
  WindowQuestPointer* pointer = nullptr;
  Node* rootNode = nullptr;
  Node* arrow = nullptr;
  Image* image = nullptr;
  Node* canvas = nullptr;
  // Screen is global state. These initialisers run before SetUp changes it, and TearDown puts the
  // values back for the tests that follow.
  int savedWidth = Screen::width;
  int savedHeight = Screen::height;
  static constexpr float margin = 121.5f;

  void SetUp() override {
    Screen::width = 1080;
    Screen::height = 1920;
    GameController::ResetStatics();
    camera = engine.CreateNode("Main Camera")->AddComponent<Camera>();
    player = engine.CreateNode("Player");
    // The heading is measured from mainPlayer, so moving this node turns the pointer.
    engine.CreateNode("GameController")->AddComponent<GameController>()->mainPlayer = player;
    canvas = engine.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    Node* holder = canvas->CreateChild("QuestPointer");
    holder->AddComponent<UIRect>();
    rootNode = holder->CreateChild("Root");
    rootNode->AddComponent<UIRect>()->sizeDelta = glm::vec2(0.0f);
    arrow = rootNode->CreateChild("Arrow");
    arrow->AddComponent<UIRect>()->sizeDelta = glm::vec2(100.0f, 80.0f);
    image = arrow->AddComponent<Image>();
    // The arrow's own image must not take part in interface hits, or it could count as the thing
    // covering itself.
    image->raycastTarget = false;
    pointer = holder->AddComponent<WindowQuestPointer>();
    pointer->pointerRectTransform = rootNode->GetComponent<UIRect>();
    pointer->pointerRectTransformChild = arrow->GetComponent<UIRect>();
    pointer->pointerImage = image;
    pointer->onColor = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
    // Same colour as onColor with alpha 0, so the fade tests need to look at alpha alone.
    pointer->invisibleColor = glm::vec4(1.0f, 0.5f, 0.0f, 0.0f);
    image->color = pointer->onColor;
  }

  void TearDown() override {
    Screen::width = savedWidth;
    Screen::height = savedHeight;
    GameController::ResetStatics();
  }

  // A target 30 units away whose screen point is `pixel`.
  Node* TargetAt(const glm::vec2& pixel) {
    // Pixels become viewport fractions: (540, 960) gives (0.5, 0.5), the middle of the view. The
    // target then lies along that ray, so its distance does not change the pixel.
    const glm::vec2 viewport(pixel.x / 1080.0f, pixel.y / 1920.0f);
    Node* target = engine.CreateNode("Target");
    target->SetPosition(camera->node->Position() + camera->ViewportToWorldDirection(viewport) * 30.0f);
    pointer->SetTartget(target);
    return target;
  }

  // An off-screen target straight along +x from the player, so the root keeps heading 0.
  void OffScreenTargetAlongX() {
    // Pixel x = 40 is left of the 121.5 margin, so the pointer shows. The player then stands 10
    // units to the -x side, which makes the direction (10, 0, 0); moving the player leaves the
    // target's screen point as it was.
    Node* target = TargetAt({40.0f, 900.0f});
    player->SetPosition(target->Position() - glm::vec3(10.0f, 0.0f, 0.0f));
  }

  // 108 + 450 = 558 px on this screen, between the root and the arrow before any clamping.
  float ArrowDistance() const { return 0.1f * 1080.0f + 450.0f; }
};

TEST_F(QuestPointer, ATargetInsideTheMarginsHidesThePointerAndOneOutsideShowsIt) {
  struct Case {
    glm::vec2 pixel;
    bool shown;
  };
  // The x limits are 121.5 and 1080 - 121.5 = 958.5, so 100 and 1000 show the pointer while 125,
  // just inside, hides it. The y values 100 and 1850 lie well beyond either end.
  const Case cases[] = {{{100.0f, 900.0f}, true}, {{540.0f, 900.0f}, false}, {{125.0f, 900.0f}, false},
                        {{1000.0f, 900.0f}, true}, {{540.0f, 100.0f}, true}, {{540.0f, 1850.0f}, true}};
  for (const Case& c : cases) {
    TargetAt(c.pixel);
    engine.Frame(1.0f / 60.0f);
    // Confirms that the frame picked up the new target and that it projects to the intended pixel,
    // so a wrong visibility below cannot come from a misplaced target.
    EXPECT_NEAR(camera->WorldToScreenPoint(pointer->targetPosition).x, c.pixel.x, 0.5f);
    EXPECT_EQ(rootNode->IsActiveInHierarchy(), c.shown) << c.pixel.x << ", " << c.pixel.y;
  }
}

TEST_F(QuestPointer, TheHeadingIsMeasuredInTheGroundPlane) {
  struct Case {
    glm::vec3 dir;
    float degrees;
  };
  // The angle goes from +x toward +z and is kept in 0 to 360: (0, 0, -1) gives 270, not -90.
  // Height is ignored, so (3, 5, 3) is 45 degrees.
  const Case cases[] = {{{1, 0, 0}, 0.0f},    {{0, 0, 1}, 90.0f},  {{-1, 0, 0}, 180.0f},
                        {{0, 0, -1}, 270.0f}, {{3, 5, 3}, 45.0f},  {{1, 0, -1}, 315.0f}};
  for (const Case& c : cases) EXPECT_NEAR(WindowQuestPointer::GetAngleFromVectorFloat(c.dir), c.degrees, 1e-3f);
}

TEST_F(QuestPointer, TheRootTurnsTowardTheTargetFromThePlayer) {
  Node* target = TargetAt({100.0f, 900.0f});
  // The player stands 20 units behind the target along z, so the direction is +z and the heading
  // 90. Below, the player moves to its +x side, the direction becomes -x and the heading 180.
  player->SetPosition(target->Position() - glm::vec3(0.0f, 0.0f, 20.0f));
  engine.Frame(1.0f / 60.0f);
  EXPECT_NEAR(rootNode->EulerAngles().z, 90.0f, 1e-3f);
  player->SetPosition(target->Position() + glm::vec3(8.0f, 0.0f, 0.0f));
  engine.Frame(1.0f / 60.0f);
  EXPECT_NEAR(rootNode->EulerAngles().z, 180.0f, 1e-3f);
}

TEST_F(QuestPointer, TheArrowSitsAtAFixedDistanceAlongTheRootWithinTheScreen) {
  OffScreenTargetAlongX();
  // The arrow lands at 300 + 558 = 858, inside the limits of 121.5 and 958.5, so this shows the
  // plain distance with no clamping.
  rootNode->SetPosition(glm::vec3(300.0f, 800.0f, 0.0f));
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(rootNode->IsActiveInHierarchy());
  EXPECT_NEAR(arrow->Position().x, 300.0f + ArrowDistance(), 1e-2f);
  EXPECT_NEAR(arrow->Position().y, 800.0f, 1e-2f);
}

TEST_F(QuestPointer, TheArrowIsKeptInsideTheMargins) {
  struct Case {
    glm::vec2 root;
    glm::vec2 drawn;
  };
  const float d = 0.1f * 1080.0f + 450.0f;
  // Subtracting d puts the unclamped arrow at the x written first, such as 20, which is then held
  // at 121.5. Vertically the limit is two margins, so y stays between 243 and 1677: 2000 is drawn
  // at 1677 and 100 at 243.
  const Case cases[] = {
      {{20.0f - d, 900.0f}, {margin, 900.0f}},
      {{1070.0f - d, 900.0f}, {1080.0f - margin, 900.0f}},
      {{500.0f - d, 2000.0f}, {500.0f, 1920.0f - 2.0f * margin}},
      {{500.0f - d, 100.0f}, {500.0f, 2.0f * margin}},
  };
  OffScreenTargetAlongX();
  for (const Case& c : cases) {
    rootNode->SetPosition(glm::vec3(c.root, 0.0f));
    engine.Frame(1.0f / 60.0f);
    EXPECT_NEAR(arrow->Position().x, c.drawn.x, 1e-2f) << c.root.x << ", " << c.root.y;
    EXPECT_NEAR(arrow->Position().y, c.drawn.y, 1e-2f) << c.root.x << ", " << c.root.y;
  }
}

// The pointer keeps its last placement while nothing moves; whatever moves, it is placed anew:
// the arrow `along` the root's world position, as its heading says.
TEST_F(QuestPointer, ThePlacementFollowsWhateverMovesOnTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void()> disturb;
    glm::vec2 along;
  };
  const float d = ArrowDistance();
  Node* holder = rootNode->GetParent();
  const Case cases[] = {
      {"nothing", [] {}, {d, 0.0f}},
      {"the arrow moved by hand", [&] { arrow->SetPosition({600.0f, 600.0f, 0.0f}); }, {d, 0.0f}},
      {"the root turned by hand", [&] { rootNode->SetEulerAngles({0.0f, 0.0f, 90.0f}); }, {d, 0.0f}},
      {"the root's holder moved", [&] { holder->SetPosition({550.0f, 980.0f, 0.0f}); }, {d, 0.0f}},
      {"the root's holder turned", [&] { holder->SetEulerAngles({0.0f, 0.0f, -30.0f}); }, {d, 0.0f}},
      {"the player went round the target",
       [&] { player->SetPosition(pointer->target->Position() - glm::vec3(0.0f, 0.0f, 10.0f)); }, {0.0f, d}},
  };
  for (const Case& c : cases) {
    // Repeated for each case because the last one moves the player.
    OffScreenTargetAlongX();
    // The holder is put back before the root: the root is its child, so moving the holder
    // afterwards would carry the root off the point set for it.
    holder->SetPosition({540.0f, 960.0f, 0.0f});
    holder->SetEulerAngles(glm::vec3(0.0f));
    rootNode->SetPosition(glm::vec3(300.0f, 800.0f, 0.0f));
    engine.Frame(1.0f / 60.0f);
    // The second frame has nothing new to react to, so the disturbance meets a pointer already at
    // rest.
    engine.Frame(1.0f / 60.0f);
    c.disturb();
    engine.Frame(1.0f / 60.0f);
    // Taken from where the root is now, since the holder cases carry it along: a holder shifted by
    // (10, 20) puts the root at (310, 820) and the arrow at x = 868. The heading is a world angle,
    // so turning the holder must not tilt the arrow's offset.
    const glm::vec3 expected = rootNode->Position() + glm::vec3(c.along, 0.0f);
    EXPECT_NEAR(arrow->Position().x, expected.x, 1e-2f) << c.what;
    EXPECT_NEAR(arrow->Position().y, expected.y, 1e-2f) << c.what;
  }
}

TEST_F(QuestPointer, ClearingTheTargetHidesThePointerOnTheNextFrame) {
  TargetAt({100.0f, 900.0f});
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(rootNode->IsActiveInHierarchy());
  pointer->SetTartget(nullptr);
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(rootNode->IsActiveInHierarchy());
}

TEST_F(QuestPointer, ADestroyedTargetHidesThePointer) {
  Node* target = TargetAt({100.0f, 900.0f});
  engine.Frame(1.0f / 60.0f);
  Destroy(target);
  // Two frames are allowed here, where clearing the target gets one, so the test does not fix in
  // which of them the pointer disappears.
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(rootNode->IsActiveInHierarchy());
}

TEST_F(QuestPointer, TheArrowFadesOverOtherInterfaceAndBackWhenUncovered) {
  OffScreenTargetAlongX();
  rootNode->SetPosition(glm::vec3(20.0f - ArrowDistance(), 900.0f, 0.0f));  // the arrow lands at (m, 900)
  Node* panel = canvas->CreateChild("Panel");
  panel->AddComponent<UIRect>()->sizeDelta = glm::vec2(200.0f, 200.0f);
  panel->AddComponent<Image>()->raycastTarget = true;
  // The panel is centred on the clamped arrow, which has to be inside it for the fade to start.
  panel->SetPosition(glm::vec3(margin, 900.0f, 0.0f));

  engine.Frame(0.1f);
  ASSERT_TRUE(pointer->IsOverOtherUIElement());
  // Uses the step the engine reported, not the 0.1 passed in. With a step of 0.1 the alpha goes 1,
  // 0.8, 0.64, since each frame covers a fifth of what is left.
  const float afterOne = 1.0f - 2.0f * Time::deltaTime;  // alpha covers 2 x dt of the way to 0
  EXPECT_NEAR(image->color.a, afterOne, 1e-4f);
  engine.Frame(0.1f);
  EXPECT_NEAR(image->color.a, afterOne * afterOne, 1e-4f);

  panel->SetActive(false);
  engine.Frame(0.1f);
  EXPECT_FALSE(pointer->IsOverOtherUIElement());
  // The way back covers the same share of the gap to 1: from 0.64 it reaches 0.64 + 0.36 * 0.2 =
  // 0.712.
  EXPECT_NEAR(image->color.a, afterOne * afterOne + (1.0f - afterOne * afterOne) * 2.0f * Time::deltaTime, 1e-4f);
}

// However the cover goes, the arrow sees it on the next frame, with nothing else moving.
TEST_F(QuestPointer, TheArrowFadesBackHoweverTheCoverGoes) {
  struct Uncover {
    const char* how;
    void (*apply)(Node& panel);
  };
  const Uncover ways[] = {
      {"moved away", [](Node& panel) { panel.SetPosition(glm::vec3(900.0f, 900.0f, 0.0f)); }},
      {"shrunk", [](Node& panel) { panel.GetComponent<UIRect>()->sizeDelta = glm::vec2(10.0f, 10.0f); }},
      {"no longer a target", [](Node& panel) { panel.GetComponent<Image>()->raycastTarget = false; }},
      {"switched off", [](Node& panel) { panel.SetActive(false); }},
  };
  OffScreenTargetAlongX();
  rootNode->SetPosition(glm::vec3(20.0f - ArrowDistance(), 900.0f, 0.0f));
  for (const Uncover& way : ways) {
    Node* panel = canvas->CreateChild("Panel");
    panel->AddComponent<UIRect>()->sizeDelta = glm::vec2(200.0f, 200.0f);
    panel->AddComponent<Image>();
    panel->SetPosition(glm::vec3(margin + 50.0f, 900.0f, 0.0f));  // the arrow, at (m, 900), is off its centre
    engine.Frame(0.1f);
    const float covered = image->color.a;
    ASSERT_LT(covered, 1.0f) << way.how;
    way.apply(*panel);
    engine.Frame(0.1f);
    EXPECT_GT(image->color.a, covered) << way.how;
    // Full colour and no old panel, so the next way starts from alpha 1 and its own cover.
    image->color = pointer->onColor;
    Destroy(panel);
  }
}

TEST_F(QuestPointer, ThePausedGameKeepsTheArrowColour) {
  OffScreenTargetAlongX();
  rootNode->SetPosition(glm::vec3(20.0f - ArrowDistance(), 900.0f, 0.0f));
  Node* panel = canvas->CreateChild("Panel");
  panel->AddComponent<UIRect>()->sizeDelta = glm::vec2(200.0f, 200.0f);
  panel->AddComponent<Image>()->raycastTarget = true;
  panel->SetPosition(glm::vec3(margin, 900.0f, 0.0f));
  // A zero time scale makes the frame's step zero, so the fade covers none of the way even with
  // the panel over the arrow. It is restored before the check because it is global and would stop
  // time in later tests.
  Time::timeScale = 0.0f;
  engine.Frame(0.1f);
  Time::timeScale = 1.0f;
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

}  // namespace
