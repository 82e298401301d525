#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/player/Grid3D.h"
#include "game/player/Grid3DList.h"
#include "game/player/Grid3DLocal.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

// Items as children of the grid's node, `count` of them, all at the origin.
std::vector<Ref<Node>> MakeItems(Engine& engine, Node* parent, int count) {
  std::vector<Ref<Node>> items;
  for (int i = 0; i < count; ++i) items.push_back(engine.CreateNode("Item", parent));
  return items;
}

int CountActive(const std::vector<Ref<Node>>& items) {
  int n = 0;
  for (const auto& item : items) n += item->IsActive() ? 1 : 0;
  return n;
}

// Each hidden item is off and at the origin; each item of the layout is on.
void ExpectHiddenPrefix(const std::vector<Ref<Node>>& items, int hidden) {
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    EXPECT_EQ(items[static_cast<size_t>(i)]->IsActive(), i >= hidden) << "item " << i;
    if (i < hidden) {
      EXPECT_EQ(items[static_cast<size_t>(i)]->LocalPosition(), glm::vec3(0.0f)) << "item " << i;
    }
  }
}

// `index` counts in the item list, not in slots; the two differ once the oldest items are hidden.
struct SlotCase {
  int count;
  int index;
  glm::vec3 target;
};

class GridSlots : public ::testing::TestWithParam<SlotCase> {};

// Unit sizes and gaps, 5 × 5 per layer, 20 layers: L = 25, V = 500. With one second of
// frame time the glide reaches its target at once.
TEST_P(GridSlots, PlaceTheKthItemByRowColumnAndLayer) {
  const SlotCase c = GetParam();
  Engine engine;
  Node* carrier = engine.CreateNode("Stack");
  auto* grid = carrier->AddComponent<Grid3DLocal>();
  auto items = MakeItems(engine, carrier, c.count);
  Time::deltaTime = 1.0f;
  grid->SetPosition(&items);
  EXPECT_EQ(items[static_cast<size_t>(c.index)]->LocalPosition(), c.target);
}

// Columns and rows are 2 apart, layers 1. A row is centred on x by its number of pieces, so 3
// pieces stand at -2, 0, 2 and a full row runs from -4 to 4, while z counts up from 0. In the last
// case 25 of 549 pieces are hidden, so item 548 takes slot 523 = 20 × 25 + 4 × 5 + 3: layer 20,
// row 4, column 3, which is (2, 20, 8).
INSTANTIATE_TEST_SUITE_P(Table, GridSlots,
                         ::testing::Values(SlotCase{3, 0, {-2, 0, 0}}, SlotCase{3, 1, {0, 0, 0}}, SlotCase{3, 2, {2, 0, 0}},
                                           SlotCase{7, 0, {-4, 0, 0}}, SlotCase{7, 4, {4, 0, 0}},
                                           SlotCase{7, 5, {-4, 0, 2}}, SlotCase{7, 6, {-2, 0, 2}},
                                           SlotCase{26, 25, {-4, 1, 0}}, SlotCase{549, 548, {2, 20, 8}}));

struct HideCase {
  int count;
  int hidden;
};

class GridHiding : public ::testing::TestWithParam<HideCase> {};

TEST_P(GridHiding, HidesWholeLayersBeyondTheBudget) {
  const HideCase c = GetParam();
  Engine engine;
  Node* carrier = engine.CreateNode("Stack");
  auto* grid = carrier->AddComponent<Grid3DLocal>();
  auto items = MakeItems(engine, carrier, c.count);
  // Items are created at the origin, where hidden ones belong, so they are moved off it first to
  // show that the grid puts them there.
  for (auto& item : items) item->SetLocalPosition(glm::vec3(7.0f));
  Time::deltaTime = 1.0f;
  grid->SetPosition(&items);
  EXPECT_EQ(grid->HiddenCount(c.count), c.hidden);
  ExpectHiddenPrefix(items, c.hidden);
  // The oldest item laid out takes the first slot.
  if (c.hidden < c.count) {
    EXPECT_EQ(items[static_cast<size_t>(c.hidden)]->LocalPosition(), grid->SlotPosition(0, c.count));
  }
}

// Only full layers above the budget of 500 are hidden: 524 is 24 over and hides none, 525 hides
// 25, and 549 still hides just 25. Up to 524 pieces can therefore be on show at once.
INSTANTIATE_TEST_SUITE_P(Table, GridHiding,
                         ::testing::Values(HideCase{3, 0}, HideCase{500, 0}, HideCase{524, 0}, HideCase{525, 25},
                                           HideCase{549, 25}, HideCase{550, 50}, HideCase{1000, 500}));

TEST(Grid3D, GlidesAShareOfTheWayEachFrame) {
  Engine engine;
  Node* carrier = engine.CreateNode("Stack");
  auto* grid = carrier->AddComponent<Grid3DLocal>();
  auto items = MakeItems(engine, carrier, 1);
  items[0]->SetLocalPosition(glm::vec3(0.0f, 10.0f, 0.0f));
  Time::deltaTime = 0.02f;
  grid->SetPosition(&items);
  EXPECT_NEAR(items[0]->LocalPosition().y, 8.0f, 1e-5f) << "10 × 0.02 of the way";
}

TEST(Grid3D, LaysOutThePlayersStackEveryFrame) {
  HarvestWorld world;
  for (int i = 0; i < 7; ++i) world.player->CollectCorn(world.MakePickup(0), false);
  // The glide covers a share of what is left each frame and so only closes in on the slot, hence
  // the long run and the tolerance below.
  world.Run(2.0f);
  const auto& stack = world.player->cornTransforms;
  EXPECT_NEAR(glm::distance(stack[6]->LocalPosition(), glm::vec3(-2, 0, 2)), 0.0f, 1e-3f);
  EXPECT_EQ(stack[6]->GetParent(), world.grid->node);
}

// The player's grid hides and shows layers as the stack grows and shrinks from the top,
// exactly as a grid laying out the same list from scratch would.
TEST(Grid3D, KeepsTheHidingRuleAsTheStackGrowsAndShrinks) {
  HarvestWorld world;
  world.grid->maxSize = 2;  // L = 25, V = 50
  auto& stack = world.player->cornTransforms;
  Time::deltaTime = 1.0f;
  // The hidden counts are 0, 25, 50, 50, 25, 25, 0 and 75. The steps thus hide layers, show them
  // again, and also change the count without moving the limit, as from 101 to 124.
  for (int count : {60, 80, 101, 124, 75, 99, 30, 130}) {
    while (static_cast<int>(stack.size()) < count) world.player->CollectCorn(world.MakePickup(0), false);
    while (static_cast<int>(stack.size()) > count) world.player->GetCorn();
    world.grid->SetPosition();
    SCOPED_TRACE(count);
    ExpectHiddenPrefix(stack, world.grid->HiddenCount(count));
    // `_live` holds just the pieces on show, for example 124 - 50 = 74.
    EXPECT_EQ(static_cast<int>(world.grid->_live.size()), count - world.grid->HiddenCount(count));
  }
}

// Sold to the last piece and picked up again past the budget, the stack's hidden layers are
// new pieces: they are hidden, not left standing where they were picked up.
TEST(Grid3D, AnOverBudgetStackRefilledFromEmptyHidesItsNewBottomLayers) {
  HarvestWorld world;
  world.grid->maxSize = 2;  // L = 25, V = 50
  auto& stack = world.player->cornTransforms;
  Time::deltaTime = 1.0f;
  for (int count : {80, 0, 80, 0, 101}) {
    while (static_cast<int>(stack.size()) < count) world.player->CollectCorn(world.MakePickup(0), false);
    while (static_cast<int>(stack.size()) > count) world.player->GetCorn();
    if (count == 0) {
      world.engine.FlushDestroys();
      continue;
    }
    world.grid->SetPosition();
    SCOPED_TRACE(count);
    ExpectHiddenPrefix(stack, world.grid->HiddenCount(count));
  }
}

// Once the stack rests the grid skips its pass, but an item moved, turned or switched off from
// outside is laid out again in the next frame.
TEST(Grid3D, AnItemTouchedWhileTheStackRestsGoesBackToItsSlot) {
  HarvestWorld world;
  for (int i = 0; i < 5; ++i) world.player->CollectCorn(world.MakePickup(0), false);
  world.Run(3.0f);
  Node& item = *world.player->cornTransforms[2];
  const glm::vec3 slot = item.LocalPosition();
  item.SetLocalPosition(slot + glm::vec3(0, 5, 0));
  item.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  world.Run(3.0f);
  EXPECT_NEAR(glm::distance(item.LocalPosition(), slot), 0.0f, 1e-4f);
  EXPECT_EQ(item.LocalRotation(), glm::quat(1, 0, 0, 0));
  item.SetActive(false);
  world.Run(0.1f);
  EXPECT_TRUE(item.IsActive());
}

// The count alone does not say the stack is the same: emptied and refilled to the count the
// grid last saw, or its top sold and another piece picked up, the new pieces are laid out.
TEST(Grid3D, AStackWhosePiecesChangedAtTheSameCountIsLaidOut) {
  for (const int kept : {0, 2}) {
    HarvestWorld world;
    auto& stack = world.player->cornTransforms;
    for (int i = 0; i < 3; ++i) world.player->CollectCorn(world.MakePickup(0), false);
    Time::deltaTime = 1.0f;
    world.grid->SetPosition();
    while (static_cast<int>(stack.size()) > kept) {
      Destroy(stack.back().Get());
      stack.pop_back();
    }
    world.engine.FlushDestroys();
    while (stack.size() < 3) {
      world.player->CollectCorn(world.MakePickup(0), false);
      stack.back()->SetLocalPosition(glm::vec3(9.0f));
    }
    world.grid->SetPosition();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(stack[static_cast<size_t>(i)]->LocalPosition(), world.grid->SlotPosition(i, 3)) << kept << " kept, item " << i;
  }
}

TEST(Grid3DList, LaysOutForItsFirstFiveSecondsThenStops) {
  Engine engine;
  Node* carrier = engine.CreateNode("Shelf");
  auto* grid = carrier->AddComponent<Grid3DList>();
  grid->objs = MakeItems(engine, carrier, 2);
  int calls = 0;
  for (int frame = 0; frame < 10; ++frame) {
    // Putting the items back at 5 before each frame makes a layout visible: if the first one has
    // moved afterwards, the grid ran in that frame. With frames of one second, that happens in six
    // of the ten.
    for (auto& item : grid->objs) item->SetLocalPosition(glm::vec3(5.0f));
    engine.Frame(1.0f);
    if (grid->objs[0]->LocalPosition() != glm::vec3(5.0f)) ++calls;
  }
  EXPECT_EQ(calls, 6);
  EXPECT_TRUE(grid->IsDone());
}

TEST(Grid3DList, HidesWithoutSwitchingItemsOff) {
  Engine engine;
  Node* carrier = engine.CreateNode("Shelf");
  auto* grid = carrier->AddComponent<Grid3DList>();
  grid->maxSize = 1;
  grid->objs = MakeItems(engine, carrier, 50);
  engine.Frame(1.0f);
  // The budget is a single layer, yet all 50 stay switched on. The first item shows the hiding by
  // its place alone, the origin.
  EXPECT_EQ(CountActive(grid->objs), 50);
  EXPECT_EQ(grid->objs[0]->LocalPosition(), glm::vec3(0.0f));
}

// The stack grids stand every piece they lay out upright, a piece turned by its fall or
// flight included; the list grid moves its items only.
TEST(Grid3D, StackGridsStandPiecesUprightAndTheListGridLeavesTheirTurn) {
  const glm::quat turned = glm::angleAxis(glm::radians(70.0f), glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)));
  const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
  HarvestWorld world;
  // In 0.02 s a piece glides only a fifth of its way, so an exact upright turn after one pass
  // shows that the rotation is set outright and not eased.
  Time::deltaTime = 0.02f;
  for (int i = 0; i < 3; ++i) world.player->CollectCorn(world.MakePickup(0), false);
  for (auto& item : world.player->cornTransforms) item->SetLocalRotation(turned);
  world.grid->SetPosition();
  for (const auto& item : world.player->cornTransforms) EXPECT_EQ(item->LocalRotation(), upright) << "Grid3D";

  Node* cart = world.engine.CreateNode("Load");
  auto* local = cart->AddComponent<Grid3DLocal>();
  auto loaded = MakeItems(world.engine, cart, 3);
  for (auto& item : loaded) item->SetLocalRotation(turned);
  local->SetPosition(&loaded);
  for (const auto& item : loaded) EXPECT_EQ(item->LocalRotation(), upright) << "Grid3DLocal";

  Node* shelf = world.engine.CreateNode("Shelf");
  auto* list = shelf->AddComponent<Grid3DList>();
  list->objs = MakeItems(world.engine, shelf, 3);
  for (auto& item : list->objs) {
    item->SetLocalRotation(turned);
    // Starting away from the slots lets the last check tell a list that was laid out from one that
    // was skipped, which would keep its turn as well.
    item->SetLocalPosition(glm::vec3(5.0f));
  }
  list->SetPosition();
  for (const auto& item : list->objs) EXPECT_EQ(item->LocalRotation(), turned) << "Grid3DList";
  EXPECT_NE(list->objs[0]->LocalPosition(), glm::vec3(5.0f)) << "though it did lay them out";
}

}  // namespace
