/*
 * Walks the player's collider into the house and checks the whole visit: the panel opens, movement
 * is held, player and camera move to their places, and closing equips the chosen style and undoes
 * the hold. The scene, the panel and its lines come from MasterFixture. Selection only marks a
 * style; it reaches the player when the windows close the panel, so tests select first and close
 * afterwards.
 */
#include <gtest/gtest.h>

#include "tests/game/ui/MasterFixture.h"

namespace {

class MasterHouseTest : public MasterFixture {
 protected:
  void Enter(Collider& body) { house->OnTriggerEnter(body); }

  static void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }
};

TEST(MasterHouseDefaults, ShowsStyleOneWhileIdle) { EXPECT_EQ(MasterHouse().number, 1); }

TEST_F(MasterHouseTest, TheFigurePlaysItsIdleStyleBeforeTheFirstFrame) {
  EXPECT_EQ(figure->CurrentState(0), "1");
}

TEST_F(MasterHouseTest, OnlyThePlayerOpensThePanel) {
  Node* worker = engine.CreateNode("Worker");
  worker->tag = "AI";
  Enter(*worker->AddComponent<BoxCollider>());
  EXPECT_FALSE(masters->node->IsActive());
  EXPECT_TRUE(controller->allowToMove);
}

TEST_F(MasterHouseTest, EnteringOpensThePanelAndPlacesThePlayerAndTheCamera) {
  // Makes style 0 the equipped one, so the figure has to change from its idle "1" to show it.
  GameMaster::masterMove = 0;
  Enter(*playerVolume);
  EXPECT_TRUE(masters->node->IsActive());
  EXPECT_EQ(masters->master.Get(), house);
  EXPECT_EQ(figure->CurrentState(0), "0");  // the equipped style
  EXPECT_FALSE(controller->allowToMove);
  ExpectNear(player->node->Position(), house->playerPos->Position());
  EXPECT_NEAR(player->body->EulerAngles().y, 180.0f, 1e-2f);
  // Leaves time for the camera move; the player was already placed in the call itself.
  Run(1.2f);
  EXPECT_FALSE(controller->allowToMove);  // held while the panel is open
  EXPECT_EQ(cameraScript->target.Get(), nullptr);
  ExpectNear(cameraScript->node->Position(), house->camPos->Position());
  ExpectNear(cameraScript->zoom->LocalPosition(), glm::vec3(0.0f, 0.0f, -25.0f));
  ExpectNear(cameraScript->rot->EulerAngles(), house->camPos->EulerAngles());
}

TEST_F(MasterHouseTest, ClosingEquipsTheStyleReturnsTheCameraAndFreesMovement) {
  // Granted before the panel opens, so the money is there when the line is selected.
  GameMaster::money = 2000;
  Enter(*playerVolume);
  Run(1.2f);
  Line(2).Select();
  EXPECT_NE(player->anim->CurrentState(1), "2");  // applied on close
  windows->CloseMasterPanel();
  EXPECT_FALSE(masters->node->IsActive());
  EXPECT_EQ(player->anim->CurrentState(1), "2");
  EXPECT_EQ(GameMaster::masterMove, 2);
  EXPECT_TRUE(controller->allowToMove);
  EXPECT_EQ(cameraScript->target.Get(), player->node);
  // The target returns at once on closing, but the zoom needs this time to get back to its
  // default.
  Run(1.0f);
  ExpectNear(cameraScript->zoom->LocalPosition(), cameraScript->DefaultZoom());
}

TEST_F(MasterHouseTest, StyleThreeRaisesThePunchPowerByNinePercent) {
  // Base 20 plus one power level gives 21, and 1.09 * 21 is 22.89. Rounding to nearest would give
  // 23, so the expected 22 pins the rounding down.
  player->basePower = 20;
  GameMaster::lvl_PunchPower = 1;
  GameMaster::rank = 3;
  GameMaster::money = 10000;
  Enter(*playerVolume);
  Line(3).Select();
  windows->CloseMasterPanel();
  EXPECT_EQ(player->GetPower(), 22);  // floor(1.09 * 21)
}

}  // namespace
