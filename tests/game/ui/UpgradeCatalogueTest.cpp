/*
 * Checks the upgrade catalogue against fixed tables: what the next level costs, which level field
 * each upgrade owns, and where raising a level stops. The levels are static fields of GameMaster,
 * so a test sets one through the pointer that Find() returns, or through the field itself, and
 * then asks the catalogue about the same model. The fixture resets that shared state on both sides
 * of a test, and the field checks count on every level starting at 1.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/state/GameMaster.h"
#include "game/state/SaveTable.h"
#include "game/ui/UpgradeCatalogue.h"

namespace {

constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

class UpgradeCatalogueTest : public ::testing::Test {
 protected:
  // Levels outlive a test because they are static, so they are reset before it, in case other code
  // left them changed, and again after it for whatever runs next.
  void SetUp() override { GameMaster::ResetState(); }
  void TearDown() override { GameMaster::ResetState(); }
};

struct PriceCase {
  UpgradeModel model;
  int32_t level;
  int32_t panel;  // price in the upgrade panel
  int32_t house;  // price in the upgrade house panel
};

class UpgradePriceTest : public UpgradeCatalogueTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(UpgradePriceTest, PricesTheNextLevelFromTheCurrentOne) {
  // The level has to be in place before either price is asked for, since both are worked out from
  // the stored level and not from an argument. Find() is dereferenced unchecked, so the table may
  // hold only real models.
  const PriceCase c = GetParam();
  *UpgradeCatalogue::Find(c.model)->level = c.level;
  EXPECT_EQ(UpgradeCatalogue::PanelPrice(c.model), c.panel);
  EXPECT_EQ(UpgradeCatalogue::HousePrice(c.model), c.house);
}

using M = UpgradeModel;
// The prices fit level x base x (1 + level / step) in whole numbers. punchPower has base 200 in
// the panel, 90 in the house, and step 11: level 10 gives 10 x 200 x 1 = 2000, level 11 gives 11 x
// 200 x 2 = 4400, level 22 gives 22 x 200 x 3 = 13200. workerHouseMax has no step, so level 100 is
// plainly 100 x 400. The two prices are capped separately: at level 10868 the panel product is
// 2149690400 and is held at the maximum, while the house still shows 967360680.
INSTANTIATE_TEST_SUITE_P(
    Table, UpgradePriceTest,
    ::testing::Values(
        // A new game.
        PriceCase{M::punchPower, 1, 200, 90}, PriceCase{M::playerSpeed, 1, 300, 300},
        PriceCase{M::magnet, 1, 500, 500}, PriceCase{M::idleCornSpeed, 1, 500, 500},
        PriceCase{M::idleCornMax, 1, 400, 400}, PriceCase{M::workerSpeed, 1, 300, 300},
        PriceCase{M::workerMax, 1, 200, 200}, PriceCase{M::workerPower, 1, 200, 200},
        PriceCase{M::workerHouseMax, 1, 400, 400},
        // The slope doubles after every step of levels.
        PriceCase{M::punchPower, 10, 2000, 900}, PriceCase{M::punchPower, 11, 4400, 1980},
        PriceCase{M::punchPower, 22, 13200, 5940}, PriceCase{M::playerSpeed, 2, 600, 600},
        PriceCase{M::magnet, 19, 9500, 9500}, PriceCase{M::magnet, 20, 20000, 20000},
        PriceCase{M::idleCornMax, 39, 15600, 15600}, PriceCase{M::idleCornMax, 40, 32000, 32000},
        PriceCase{M::workerHouseMax, 7, 2800, 2800}, PriceCase{M::workerHouseMax, 100, 40000, 40000},
        // Past 32 bits the price holds at the largest value instead of wrapping round.
        PriceCase{M::punchPower, 10867, 2147319200, 966293640}, PriceCase{M::punchPower, 10868, int32Max, 967360680},
        PriceCase{M::punchPower, 16199, int32Max, int32Max}, PriceCase{M::magnet, 9260, int32Max, int32Max},
        PriceCase{M::workerHouseMax, 5368709, 2147483600, 2147483600},
        PriceCase{M::workerHouseMax, 5368710, int32Max, int32Max},
        PriceCase{M::idleCornMax, int32Max, int32Max, int32Max}, PriceCase{M::workerHouseMax, int32Max, int32Max, int32Max}));

TEST_F(UpgradeCatalogueTest, AValueOutsideTheEnumerationCostsOneHundredAndRaisesNothing) {
  // The values 9 and -1 lie just beyond either end of the nine models, so both bounds of the
  // lookup are tried.
  const auto outside = static_cast<UpgradeModel>(9);
  EXPECT_EQ(UpgradeCatalogue::Find(outside), nullptr);
  EXPECT_EQ(UpgradeCatalogue::Find(static_cast<UpgradeModel>(-1)), nullptr);
  EXPECT_EQ(UpgradeCatalogue::PanelPrice(outside), 100);
  EXPECT_EQ(UpgradeCatalogue::HousePrice(outside), 100);
  EXPECT_FALSE(UpgradeCatalogue::RaiseLevel(outside));
  EXPECT_EQ(UpgradeCatalogue::EventName(outside), "");
}

struct FieldCase {
  UpgradeModel model;
  // Points at a static field, so the address is already valid when the parameter table is built,
  // before any test runs.
  int32_t* field;
  const char* event;
};

class UpgradeFieldTest : public UpgradeCatalogueTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(UpgradeFieldTest, RaisingALevelRaisesExactlyItsOwnFieldByOne) {
  const FieldCase c = GetParam();
  // All nine level fields, so that a raise landing on the wrong one shows up as well as a raise
  // that is missing.
  int32_t* all[] = {&GameMaster::lvl_PunchPower,   &GameMaster::lvl_PlayerSpeed, &GameMaster::lvl_magnet,
                    &GameMaster::lvl_IdleCornSpeed, &GameMaster::lvl_IdleCornMax, &GameMaster::lvl_workerSpeed,
                    &GameMaster::lvl_workerMax,    &GameMaster::lvl_workerPower, &GameMaster::lvl_workerHouseMax};
  *c.field = 4;
  EXPECT_TRUE(UpgradeCatalogue::RaiseLevel(c.model));
  // The chosen field went from 4 to 5 while the others must still hold their reset value of 1.
  // Starting from 4 keeps the raised field distinct from an untouched one.
  for (int32_t* field : all) EXPECT_EQ(*field, field == c.field ? 5 : 1);
  EXPECT_EQ(UpgradeCatalogue::EventName(c.model), c.event);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpgradeFieldTest,
    ::testing::Values(FieldCase{M::punchPower, &GameMaster::lvl_PunchPower, "RV_Up_punchPower"},
                      FieldCase{M::playerSpeed, &GameMaster::lvl_PlayerSpeed, "RV_Up_playerSpeed"},
                      FieldCase{M::magnet, &GameMaster::lvl_magnet, "RV_Up_magnet"},
                      FieldCase{M::idleCornSpeed, &GameMaster::lvl_IdleCornSpeed, "RV_Up_idleCornSpeed"},
                      FieldCase{M::idleCornMax, &GameMaster::lvl_IdleCornMax, "RV_Up_idleCornMax"},
                      FieldCase{M::workerSpeed, &GameMaster::lvl_workerSpeed, "RV_Up_workerSpeed"},
                      FieldCase{M::workerMax, &GameMaster::lvl_workerMax, "RV_Up_workerMax"},
                      FieldCase{M::workerPower, &GameMaster::lvl_workerPower, "RV_Up_workerPower"},
                      FieldCase{M::workerHouseMax, &GameMaster::lvl_workerHouseMax, "RV_Up_workerHouseMax"}));

// Each level rises to the top of its save range and no further (a level a save held past it,
// up to the largest 32-bit value, stays where it is).
TEST_F(UpgradeCatalogueTest, ALevelRisesToTheTopOfItsSaveRangeAndStopsThere) {
  // Walks the models by number, which needs their values to run from 0 to upgradeModelCount - 1
  // without gaps; Find() would otherwise return null here.
  for (int i = 0; i < upgradeModelCount; ++i) {
    const auto model = static_cast<UpgradeModel>(i);
    int32_t* level = UpgradeCatalogue::Find(model)->level;
    const int32_t highest = SaveTable::Highest(level);
    // The last part of the loop uses int32Max as a level beyond the bound, which only works if the
    // bound is lower. A failure here ends the whole test, not just this model.
    ASSERT_LT(highest, int32Max) << UpgradeCatalogue::EventName(model) << ": every level has a bound";
    *level = highest - 1;
    EXPECT_FALSE(UpgradeCatalogue::IsAtHighest(model));
    EXPECT_TRUE(UpgradeCatalogue::RaiseLevel(model));
    EXPECT_TRUE(UpgradeCatalogue::IsAtHighest(model));
    EXPECT_FALSE(UpgradeCatalogue::RaiseLevel(model));
    EXPECT_EQ(*level, highest);
    *level = int32Max;
    // Adding one to this level would overflow, and pulling it down to the bound would take levels
    // from the player, so the refusal must leave the value alone.
    EXPECT_FALSE(UpgradeCatalogue::RaiseLevel(model));
    EXPECT_EQ(*level, int32Max);
  }
}

}  // namespace
