#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/WalkRoute.h"
#include "tests/game/player/RouteWalker.h"

namespace {

using Rect = WalkRoute::Rect;

Rect Box(const glm::vec2& centre, const glm::vec2& size) { return {centre - 0.5f * size, centre + 0.5f * size}; }

struct Layout {
  std::string name;
  WalkRoute::Ground ground;
  glm::vec2 from, to;
  float farthest;  // the longest walk that still counts as taking the way round, not wandering
};

// Each layout has a goal that no straight walk reaches: the walker follows the route in small
// steps, sliding along edges as the game's walk limit does, and must arrive.
std::vector<Layout> Layouts() {
  const Rect field = Box({0, 0}, {40, 40});
  return {
      {"two fields joined by a deck on their south side",
       {{Box({0, 0}, {20, 20}), Box({15, -8}, {12, 2}), Box({30, 0}, {20, 20})}, {}, {}},
       {0, 8},
       {30, 8},
       60.0f},
      {"a house in the middle of a field", {{field}, {Box({0, 1}, {4.9f, 6.9f})}, {}}, {-10, 1}, {10, 1}, 30.0f},
      {"a pocket of walls open on the far side: round it, not into its back",
       {{field}, {Box({0, 0}, {2, 14}), Box({4.5f, 6.5f}, {9, 1}), Box({4.5f, -6.5f}, {9, 1})}, {}},
       {-10, 0},
       {4, 0},
       45.0f},
      {"a corridor that turns twice",
       {{Box({0, 0}, {10, 4}), Box({4, 8}, {2, 20}), Box({10, 16}, {14, 4})}, {}, {}},
       {-4, 0},
       {16, 16},
       45.0f},
      {"a wall across the field with a door near one end",
       {{field}, {Box({0, -10.5f}, {1, 19}), Box({0, 10.75f}, {1, 18.5f})}, {}},
       {-8, 10},
       {8, 10},
       40.0f},
  };
}

TEST(WalkRoute, ReachesGoalsBehindWallsInEveryLayout) {
  for (const Layout& layout : Layouts()) {
    RouteWalker walker(layout.ground, layout.from);
    ASSERT_FALSE(walker.StraightReaches(layout.to)) << layout.name << ": the layout must block the straight way";
    EXPECT_TRUE(walker.WalkTo(layout.to)) << layout.name << ": stopped at " << walker.at.x << "," << walker.at.y;
    EXPECT_LT(walker.walked, layout.farthest) << layout.name;
    EXPECT_FALSE(walker.enteredHole) << layout.name;
  }
}

TEST(WalkRoute, GoesStraightWhereItCanAndStraightOnWhereNoWayLeads) {
  WalkRoute route;
  const WalkRoute::Ground twoFields{{Box({0, 0}, {10, 10}), Box({30, 0}, {10, 10})}, {}, {}};
  EXPECT_EQ(route.Next(twoFields, {0, 0}, {3, 4}), glm::vec2(3, 4)) << "a free straight way is taken as it is";
  EXPECT_EQ(route.Next(twoFields, {0, 0}, {30, 0}), glm::vec2(30, 0)) << "nothing joins the fields: straight on";
  const WalkRoute::Ground house{{Box({0, 0}, {40, 40})}, {Box({0, 0}, {4, 4})}, {}};
  const glm::vec2 corner = route.Next(house, {-10, 0}, {10, 0});
  EXPECT_LT(corner.x, -2.0f) << "the first corner is on this side of the house";
  EXPECT_GT(std::abs(corner.y), 2.0f) << "and beside it";
}

// A goal inside something solid (a machine's tank) is walked to the nearest ground beside it.
TEST(WalkRoute, AGoalInsideAHoleIsReachedAtItsEdge) {
  const WalkRoute::Ground ground{{Box({0, 0}, {40, 40})}, {Box({6, 0}, {4, 4}), Box({0, 0}, {2, 10})}, {}};
  RouteWalker walker(ground, {-8, 0});
  walker.WalkTo({6, 0}, 400);
  EXPECT_GT(walker.at.x, 3.0f) << "past the wall in the way";
  EXPECT_LT(glm::distance(walker.at, glm::vec2(6, 0)), 2.0f + 2.0f * WalkRoute::cellSize) << "beside the tank";
  EXPECT_FALSE(walker.enteredHole);
}

// A sell pad across the end of a deck, with ground round it on one side: carrying corn to pay
// with, the walker keeps off it; where no way round exists it walks over it.
TEST(WalkRoute, KeepsOffWhatItAvoidsWhereAWayRoundExists) {
  const Rect deck = Box({-8, 0}, {20, 3.6f}), isle = Box({11, 0}, {22, 40});  // overlapping over x 0..2
  const Rect pad = Box({7, 0}, {6.8f, 6.8f});
  struct Case {
    std::string name;
    WalkRoute::Ground ground;
    glm::vec2 goal;
    bool keepsOff;
  };
  const Case cases[] = {
      {"ground beside the pad", {{deck, isle}, {}, {pad}}, {13, 4}, true},
      {"a silo beside the pad as well", {{deck, isle}, {Box({7, 5}, {3, 4})}, {pad}}, {13, 4}, true},
      {"the pad fills the way", {{deck, Box({11, 0}, {22, 3.6f})}, {}, {pad}}, {16, 0}, false},
  };
  for (const Case& c : cases) {
    RouteWalker walker(c.ground, {-15, 0});
    EXPECT_TRUE(walker.WalkTo(c.goal)) << c.name << ": stopped at " << walker.at.x << "," << walker.at.y;
    EXPECT_EQ(walker.enteredAvoided, !c.keepsOff) << c.name;
  }
}

// The ground the route is asked about may change every step (a pad's reach as the walker
// turns, a building popping up far off): the way found is kept and the walker still arrives.
TEST(WalkRoute, AGroundThatChangesEveryStepIsStillWalkedToTheEnd) {
  for (const Layout& layout : Layouts()) {
    RouteWalker walker(layout.ground, layout.from);
    walker.ground.avoid.push_back(Box({-100, -100}, {1, 1}));
    walker.change = [](WalkRoute::Ground& g, int step) {
      g.avoid.back().max.x = -99.5f + 0.001f * static_cast<float>(step % 7);
    };
    EXPECT_TRUE(walker.WalkTo(layout.to)) << layout.name << ": stopped at " << walker.at.x << "," << walker.at.y;
  }
}

TEST(WalkRoute, TheSameWalkTakesTheSameWay) {
  const Layout layout = Layouts()[2];
  RouteWalker first(layout.ground, layout.from), second(layout.ground, layout.from);
  first.WalkTo(layout.to);
  second.WalkTo(layout.to);
  EXPECT_EQ(first.trail, second.trail);
}

}  // namespace
