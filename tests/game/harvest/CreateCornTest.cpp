/*
 * Asks the controller for a pickup of a given kind and checks its number, value, material and
 * place in the scene, one table row per kind.
 */
#include <gtest/gtest.h>

#include "engine/core/MeshRenderer.h"
#include "game/harvest/Collectibles.h"
#include "game/state/GameController.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

struct CornCase {
  int kind;
  int material;
  int value;
};

class CreateCorn : public ::testing::TestWithParam<CornCase> {};

// Five materials: kinds past the list wear the first one but keep their kind and value.
TEST_P(CreateCorn, GivesThePickupItsKindValueAndMaterial) {
  const CornCase c = GetParam();
  HarvestWorld world(5);
  Node* pickup = world.controller->CreateCorn(c.kind);
  ASSERT_NE(pickup, nullptr);
  auto* corn = pickup->GetComponent<Collectibles>();
  EXPECT_EQ(corn->number, c.kind);
  EXPECT_EQ(corn->value, c.value);
  EXPECT_EQ(world.controller->GetMatNumber(c.kind), c.material);
  EXPECT_EQ(pickup->GetChild(0)->GetComponent<MeshRenderer>()->material.Get(), world.materials[static_cast<size_t>(c.material)]);
  EXPECT_EQ(pickup->GetParent(), &world.engine.SceneRoot());
}

// The value is 2 × (kind + 1), so kind 7 is worth 16. Kind 4 is the last with its own material
// among five; 5 and 7 fall back to index 0.
INSTANTIATE_TEST_SUITE_P(Table, CreateCorn,
                         ::testing::Values(CornCase{0, 0, 2}, CornCase{1, 1, 4}, CornCase{4, 4, 10}, CornCase{5, 0, 12},
                                           CornCase{7, 0, 16}));

}  // namespace
