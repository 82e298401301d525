#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/harvest/CornScript.h"
#include "game/player/Autopilot.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

// The finger goes down, is dragged toward the nearest unfinished plant and lets go once the
// plant is in reach.
TEST(Autopilot, DragsTowardTheNearestPlantAndLetsGoInReach) {
  HarvestWorld world;
  CornScript* near = world.MakePlant(0, 4, {0, 0, 5});
  CornScript* done = world.MakePlant(0, 4, {0, 0, -2});
  done->complete = true;
  world.MakePlant(0, 4, {-20, 0, 0});
  auto* pilot = world.engine.CreateNode("Autopilot")->AddComponent<Autopilot>();
  pilot->alwaysOn = true;
  world.Frame();
  world.Frame();
  EXPECT_TRUE(Input::GetPointerDown());
  const glm::vec2 press = Input::PointerPosition();
  world.Frame();
  EXPECT_EQ(pilot->CurrentGoal(), Autopilot::Goal::plant);
  EXPECT_TRUE(Input::GetPointer());
  const glm::vec2 drag = Input::PointerPosition() - press;
  EXPECT_NEAR(drag.x, 0.0f, 1e-3f);
  EXPECT_NEAR(drag.y, pilot->dragPixels, 1e-3f) << "up the screen is along world +z";

  world.player->corns.push_back(near);
  world.Frame();
  world.Frame();
  EXPECT_FALSE(Input::GetPointer()) << "it stands still while the punches land";
}

TEST(Autopilot, DoesNothingUnlessAskedFor) {
  HarvestWorld world;
  world.MakePlant(0, 4, {0, 0, 5});
  world.engine.CreateNode("Autopilot")->AddComponent<Autopilot>();
  for (int i = 0; i < 5; ++i) world.Frame();
  EXPECT_FALSE(Input::GetPointer());
}

}  // namespace
