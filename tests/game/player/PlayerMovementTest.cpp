/*
 * Feeds pointer events to a player character, steps the engine and checks its position, its speed
 * values and the Speed parameter of its animator. A press and a drag set the deflection, which
 * scales the eased walking speed into movement on the ground. Panels opened through the HUD hold
 * the character, and the tests look at what survives the hold. Pushed events take effect in a
 * later frame, so a test must run one before it checks their result.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/ui/HudFixture.h"

namespace {

// Speed blends from Idle at 0 to Walk at 1, so the tests can read the animation state from that
// one number. The Punch layer has weight 0 and adds nothing to the pose.
const char* const walkController = R"({
  "parameters": {"Speed": 0},
  "clips": {"Idle": {"length": 1, "loop": true}, "Walk": {"length": 1, "loop": true}},
  "layers": [{"name": "Base", "states": [{"name": "Move", "blend": {"parameter": "Speed",
               "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 1}]}}]},
             {"name": "Punch", "weight": 0, "states": [{"name": "0", "clip": "Idle"}]}]
})";

class PlayerMovementTest : public HudFixture {
 protected:
  PlayerMovement* player = nullptr;
  Animator* animator = nullptr;
  Node* body = nullptr;
  // Drag measures its offset from this point, so the offset is the whole deflection in pixels.
  const glm::vec2 press{270.0f, 300.0f};

  void SetUp() override {
    HudFixture::SetUp();
    Node* playerNode = engine.CreateNode("Player");
    body = playerNode->CreateChild("body");
    animator = playerNode->AddComponent<Animator>();
    animator->controller = walkController;
    player = playerNode->AddComponent<PlayerMovement>();
    player->body = body;
    player->anim = animator;
    player->speed = 10.0f;
    controller->mainPlayer = playerNode;
    playerNode->tag = "Player";
    playerNode->AddComponent<Rigidbody>()->isKinematic = true;
    playerNode->AddComponent<BoxCollider>()->SetTrigger(true);
    // Lets the components run once with their fields already set, before the test body begins.
    engine.Frame(1.0f / 60.0f);
  }

  // Takes the centre and the full size, and makes a trigger, so the character can walk into the
  // wall instead of being stopped by it.
  void AddWall(glm::vec3 center, glm::vec3 size) {
    Node* wall = engine.CreateNode("Wall");
    wall->tag = "wall";
    wall->SetPosition(center);
    auto* volume = wall->AddComponent<BoxCollider>();
    volume->SetTrigger(true);
    volume->SetSize(size);
  }

  glm::vec3 Position() const { return player->node->Position(); }
  void Down(glm::vec2 p) { Input::PushPointer(PointerAction::down, p.x, p.y); }
  void Move(glm::vec2 p) { Input::PushPointer(PointerAction::move, p.x, p.y); }
  void Up() { Input::PushPointer(PointerAction::up); }
  // The frame between the press and the move lets the press register at its own point before the
  // pointer leaves it. The finger stays down afterwards: walking goes on in later frames until the
  // test calls Up.
  void Drag(glm::vec2 offset, float seconds) {
    Down(press);
    engine.Frame(1.0f / 60.0f);
    Move(press + offset);
    Run(seconds);
  }
};

struct SpeedCase {
  float speed;
  int level;
  float full;
};

class FullSpeedTest : public PlayerMovementTest, public ::testing::WithParamInterface<SpeedCase> {};

// Full speed is the base speed plus 0.02 per level, capped at 12: 8 + 51 × 0.02 = 9.02, while 1 +
// 600 × 0.02 = 13 becomes 12.
TEST_P(FullSpeedTest, EachSpeedLevelAddsTwoHundredthsUpToTwelve) {
  const SpeedCase c = GetParam();
  player->speed = c.speed;
  GameMaster::lvl_PlayerSpeed = c.level;
  EXPECT_FLOAT_EQ(player->GetSpeed(), c.full);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullSpeedTest,
                         ::testing::Values(SpeedCase{1, 1, 1.02f}, SpeedCase{8, 51, 9.02f}, SpeedCase{1, 600, 12.0f},
                                           SpeedCase{10, 150, 12.0f}));

struct DragCase {
  const char* name;
  glm::vec2 offset;
  glm::vec3 direction;
};

class DragTest : public PlayerMovementTest, public ::testing::WithParamInterface<DragCase> {};

// Screen right is world +x and screen up is world +z. The dot product of two unit vectors is 1
// only when they point the same way, so the direction is checked apart from the distance.
TEST_P(DragTest, DraggingOnTheScreenWalksTheSameWayOnTheGround) {
  const DragCase c = GetParam();
  const glm::vec3 start = Position();
  Drag(c.offset, 2.0f);
  const glm::vec3 walked = Position() - start;
  EXPECT_GT(glm::length(walked), 5.0f);
  EXPECT_NEAR(glm::dot(glm::normalize(walked), c.direction), 1.0f, 1e-4f);
  EXPECT_NEAR(walked.y, 0.0f, 1e-6f);
  EXPECT_NEAR(glm::dot(body->Forward(), c.direction), 1.0f, 1e-3f) << "the model turns to the walking direction";
}

INSTANTIATE_TEST_SUITE_P(Cases, DragTest,
                         ::testing::Values(DragCase{"Up", {0, 200}, {0, 0, 1}}, DragCase{"Right", {200, 0}, {1, 0, 0}},
                                           DragCase{"DownLeft", {-90, -90}, glm::normalize(glm::vec3(-1, 0, -1))}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMovementTest, ADragOfOnePixelDoesNotWalkButOnePointOneDoes) {
  Drag({1.0f, 0.0f}, 0.5f);
  EXPECT_FALSE(player->canWalk);
  EXPECT_EQ(Position(), glm::vec3(0.0f));
  // Still the same press, so the 1.1 pixels count from where it began and not from the previous
  // move.
  Move(press + glm::vec2(1.1f, 0.0f));
  Run(0.5f);
  EXPECT_TRUE(player->canWalk);
  EXPECT_GT(Position().x, 0.0f);
}

// tmpSpeed eases to full speed even at half deflection; the deflection of 70 / 140 = 0.5 scales
// the movement instead. With a full speed of 10, one second then covers about 5 units.
TEST_F(PlayerMovementTest, WalkingSpeedEasesUpToFullSpeedTimesTheDeflection) {
  Drag({0.0f, 70.0f}, 6.0f);  // half the joystick radius of 140
  EXPECT_NEAR(player->speedPercent, 0.5f, 1e-5f);
  EXPECT_NEAR(player->tmpSpeed, player->GetSpeed(), 1e-3f);
  EXPECT_NEAR(animator->GetFloat("Speed"), 0.5f, 1e-3f);
  const float z = Position().z;
  Run(1.0f);
  EXPECT_NEAR(Position().z - z, player->GetSpeed() * 0.5f, 0.05f);
}

TEST_F(PlayerMovementTest, ReleasingAtFullDeflectionLetsTheWalkAnimationFallFromOne) {
  // 400 pixels is well past the joystick radius of 140, so the deflection is full.
  Drag({0.0f, 400.0f}, 10.0f);
  ASSERT_NEAR(player->tmpSpeed, player->GetSpeed(), 1e-4f);
  Up();
  engine.Frame(0.001f);  // no physics step in this frame
  // On release tmpSpeed changes from units per second to the animation's 0 to 1 scale. Left at
  // about 10, it would keep the walk animation at full long after the stop.
  EXPECT_NEAR(player->tmpSpeed, 1.0f, 1e-4f);
  EXPECT_EQ(player->speedPercent, 0.0f);
  EXPECT_FALSE(player->canWalk);
  EXPECT_FALSE(joystick->IsActive());
  engine.Frame(0.02f);
  const float first = animator->GetFloat("Speed");
  EXPECT_LT(first, 1.0f);
  // After 0.02 s the value has begun to fall but is still near 1: it eases down and does not snap
  // to 0.
  EXPECT_GT(first, 0.8f);
  Run(2.0f);
  EXPECT_LT(animator->GetFloat("Speed"), 0.01f);
  const glm::vec3 stopped = Position();
  Run(0.5f);
  EXPECT_EQ(Position(), stopped);
}

// canWalk stays true during the hold, so it does not tell whether the character moves; the zero
// deflection is what keeps it in place.
TEST_F(PlayerMovementTest, WhileHeldByAPanelPressingAndDraggingDoesNothing) {
  windows->ShowRankUpPanel();
  Drag({0.0f, 200.0f}, 1.0f);
  EXPECT_EQ(Position(), glm::vec3(0.0f));
  EXPECT_FALSE(joystick->IsActive());
  EXPECT_TRUE(player->canWalk) << "held by the game";
  EXPECT_EQ(player->speedPercent, 0.0f);
}

TEST_F(PlayerMovementTest, AfterAPanelClosesTheCharacterStaysUntilTheNextPressMoves) {
  Drag({0.0f, 200.0f}, 1.0f);
  windows->ShowRankUpPanel();
  Run(1.0f);
  EXPECT_LT(player->tmpSpeed, 0.1f) << "the speed eases to 0 while held";
  // The finger lifts while the panel is still open, so nothing is pressed when movement is given
  // back, and only the fresh press in the second Drag starts a walk.
  Up();
  engine.Frame(1.0f / 60.0f);
  windows->CloseRankUpPanel();
  const glm::vec3 held = Position();
  Run(0.5f);
  EXPECT_TRUE(player->canWalk);
  EXPECT_EQ(Position(), held) << "walking with no deflection";
  Drag({0.0f, 200.0f}, 0.5f);
  EXPECT_GT(Position().z, held.z);
}

// The button is 100 pixels wide and centred on the press, so the 300-pixel drag ends far outside
// it. Where the press began decides, not where the pointer is now.
TEST_F(PlayerMovementTest, APressThatBeginsOverTheInterfaceNeverWalks) {
  Node* button = windows->node->CreateChild("Button");
  UIRect* rect = button->AddComponent<UIRect>();
  rect->sizeDelta = {100.0f, 100.0f};
  button->SetPosition(glm::vec3(press, 0.0f));
  button->AddComponent<Image>();
  Drag({0.0f, 300.0f}, 1.0f);
  EXPECT_TRUE(player->startOverUI);
  EXPECT_EQ(Position(), glm::vec3(0.0f));
}

struct WallCase {
  float speed;
  float inside;  // the speed reached well inside the wall
};

class WallTest : public PlayerMovementTest, public ::testing::WithParamInterface<WallCase> {};

// The wall only slows: 12 eases down to 8, while 7 and 6 are already below that and must not be
// raised to it.
TEST_P(WallTest, InsideAWallAFastWalkEasesDownToEightAndASlowOneIsLeftAlone) {
  const WallCase c = GetParam();
  player->speed = c.speed;
  // With no levels, full speed is exactly the case's speed.
  GameMaster::lvl_PlayerSpeed = 0;
  AddWall({0.0f, 0.0f, 55.0f}, {10.0f, 10.0f, 60.0f});  // from z 25 to 85
  // Two seconds at 12 cover at most 24 units, so even the fastest case is still short of the
  // wall's near side at z 25.
  Drag({0.0f, 300.0f}, 2.0f);
  ASSERT_LT(Position().z, 24.0f) << "still outside the wall";
  EXPECT_NEAR(player->tmpSpeed, c.speed, 0.3f);
  // Walks until 17 units past the near side, to give the easing room to settle. The limit of 600
  // frames, 10 s, ends the loop if the character gets stuck; the slowest case needs about 7 s for
  // 42 units.
  for (int frame = 0; frame < 600 && Position().z < 42.0f; ++frame) engine.Frame(1.0f / 60.0f);
  ASSERT_GE(Position().z, 42.0f) << "well inside the wall";
  EXPECT_NEAR(player->tmpSpeed, c.inside, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallTest, ::testing::Values(WallCase{12.0f, 8.0f}, WallCase{7.0f, 7.0f}, WallCase{6.0f, 6.0f}));

// The head starts with its collider off and its body kinematic, so the checks show that Ragdolled
// switches both over, while the character's own collider, body and animator drop out.
TEST_F(PlayerMovementTest, RagdollHandsTheBodyToItsBonesAndPushesTheHeadForward) {
  Node* head = body->CreateChild("Head");
  head->SetLocalPosition({0.0f, 3.0f, 0.0f});
  auto* headCollider = head->AddComponent<SphereCollider>();
  headCollider->SetEnabled(false);
  auto* headBody = head->AddComponent<Rigidbody>();
  headBody->isKinematic = true;
  headBody->useGravity = false;
  player->ragdollCols.push_back(headCollider);
  engine.Frame(1.0f / 60.0f);

  player->Ragdolled();
  engine.Frame(0.02f);
  EXPECT_FALSE(player->node->GetComponent<BoxCollider>()->IsEnabled());
  EXPECT_EQ(player->node->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(animator->IsEnabled());
  EXPECT_TRUE(headCollider->IsEnabled());
  EXPECT_FALSE(headBody->isKinematic);
  engine.Frame(0.02f);
  // The head began at z 0 and the character faces +z, so a positive z can only come from the push.
  EXPECT_GT(head->Position().z, 0.0f) << "the head is pushed along the character's forward";
}

// The finger is still down and no frame runs between the switch and the checks, so the reset has
// to happen during activation itself.
TEST_F(PlayerMovementTest, ActivationStopsTheWalk) {
  Drag({0.0f, 200.0f}, 1.0f);
  player->node->SetActive(false);
  player->node->SetActive(true);
  EXPECT_FALSE(player->canWalk);
  EXPECT_EQ(player->tmpSpeed, 0.0f);
  EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
}

}  // namespace
