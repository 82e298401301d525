// A save whose values lie outside their ranges (edited by hand, or bytes changed inside a
// value) in the save folder, and the game's own start-up: every value comes into range with
// a log line of its own, and nothing out of range reaches play.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/FileStore.h"
#include "game/buildings/LevelController.h"
#include "game/state/SaveRanges.h"
#include "game/state/SaveRecordCodec.h"
#include "game/ui/UpgradeCatalogue.h"
#include "tests/support/GameLaunch.h"

namespace {

// Encodes a PlayerData with chosen values into the save file and then starts the real game, so the
// values pass through decoding, the range step and the scene's own checks before the assertions
// look at GameMaster and the log. The carried-piece cases skip the launch and hand a record
// straight to SaveRanges::BringIntoRange. In the launched tests the save must be on disk and the
// LogCapture alive before Launch(), because the lines under test are logged during start-up.
class HostileSave : public GameLaunch {
 protected:
  HostileSave() : GameLaunch("hostile-save") {}

  // A failed ASSERT leaves only this helper, so the calling test still goes on to Launch() with
  // the failure already recorded.
  void WriteSave(const PlayerData& record) {
    ASSERT_TRUE(FileStore::WriteDurably((dir / "Pelmora.dat").string(), SaveRecordCodec::Encode(record)));
  }
};

TEST_F(HostileSave, ValuesOutOfRangeAreBroughtIntoRangeWithOneLogLineEach) {
  PlayerData record;
  // 99 is corrected twice: the range step brings it to 63, then start-up finds no world 63 in the
  // scene and falls back to 0. Both log lines are expected below.
  record.world = 99;
  record.rank = -5;
  record.rankProgress = -3;
  record.money = -100;
  record.masterMove = -2;
  record.lvl_PunchPower = -7;
  record.lvl_magnet = 0;
  record.lvl_workerHouseMax = INT32_MIN;
  record.lvl_IdleCornSpeed = INT32_MAX;
  record.lvl_IdleCornMax = 1 << 30;
  record.buildings->Add("Ground_0_-8", -50);
  // 300 letters plus "_0_0" make 304 bytes, over the 256 limit, so the whole entry goes, while the
  // short key above stays and only its value rises to 0.
  record.buildings->Add(std::string(300, 'k') + "_0_0", 5);
  record.collectdCorns->Add(-1, 5);
  record.collectdCorns->Add(0, -3);
  record.collectdCorns->Add(2, 4);
  // The numbers are 0, 1 and 2, so only the length is at fault: 70 - 64 = 6 are dropped.
  for (int32_t i = 0; i < 70; ++i) record.unlockMaster->push_back(i % 3);
  WriteSave(record);
  LogCapture log;
  Launch();

  const std::string lines[] = {
      "world 99 -> 63",
      "rank -5 -> 1",
      "rankProgress -3 -> 0",
      "money -100 -> 0",
      "masterMove -2 -> 0",
      "lvl_PunchPower -7 -> 1",
      "lvl_IdleCornSpeed 2147483647 -> 100",
      "lvl_IdleCornMax 1073741824 -> 100",
      "lvl_workerHouseMax -2147483648 -> 1",
      "lvl_magnet 0 -> 1",
      "unlockMaster holds 6 numbers past the first 64, left out",
      "buildings holds 1 keys longer than 256 bytes, left out",
      "buildings holds 1 values outside 0..2147483647, brought into it",
      "collectdCorns holds 1 keys outside 0..63, left out",
      "collectdCorns holds 1 values outside 0..3000, brought into it",
  };
  for (const std::string& line : lines) EXPECT_EQ(log.Count("Save value out of range: " + line), 1) << line;
  // Counting the bare prefix catches a line that is not listed: the fifteen above must be all of
  // them. The world fallback is worded differently and stays out of this sum.
  EXPECT_EQ(log.Count("Save value out of range: "), static_cast<int>(std::size(lines)));
  EXPECT_EQ(log.Count("Saved world 63 does not exist; world 0 instead"), 1);
  EXPECT_EQ(GameMaster::rank, 1);
  EXPECT_EQ(GameMaster::money, 0);
  EXPECT_EQ(GameMaster::lvl_magnet, 1);
  EXPECT_EQ(GameMaster::lvl_IdleCornSpeed, SaveTable::maxHolderLevel);
  EXPECT_EQ(GameMaster::buildings["Ground_0_-8"], 0);
  EXPECT_EQ(GameMaster::unlockMaster.size(), SaveTable::maxNumbers);
  EXPECT_GT(UpgradeCatalogue::PanelPrice(UpgradeModel::magnet), 0) << "no free upgrade";
  EXPECT_FALSE(GameController::_instance->SpendCoin(-5)) << "a negative price adds no money";
  EXPECT_EQ(GameMaster::money, 0);
  EXPECT_EQ(Movement()->cornTransforms.size(), 4u) << "only the four corn of kind 2";
}

// Every carried piece is a scene object rebuilt at start-up: past the limit they are sold at
// their worth (2 × kind + 2) instead, the kinds collected last first, with the money saturating.
TEST(SaveRangesCarried, PiecesPastTheLimitAreSoldAtTheirWorth) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> counts, kept;
    int32_t money, moneyAfter;
    const char* logged;
  };
  const int32_t limit = SaveRanges::maxCarried;
  // First row: 2990 + 30 is 20 too many, taken from kind 2 at 6 each, so money becomes 5 + 120 =
  // 125. Second row: 5 of kind 0 bring 10 and 2147480647 of kind 1 bring 4 each, a total beyond 32
  // bits that leaves money at INT32_MAX. The third row sits exactly at the limit and sells
  // nothing.
  const Case cases[] = {
      {{{0, limit - 10}, {2, 30}}, {{0, limit - 10}, {2, 10}}, 5, 5 + 20 * 6, "20 carried pieces over 3000 sold for 120"},
      {{{1, INT32_MAX}, {0, 5}}, {{1, limit}, {0, 0}}, 7, INT32_MAX, "2147480652 carried pieces over 3000 sold for 8589922598"},
      {{{3, limit}}, {{3, limit}}, 9, 9, nullptr},
  };
  for (const Case& c : cases) {
    PlayerData record;
    record.money = c.money;
    // The order of these calls decides what is sold first: in the second row kind 0 is added after
    // kind 1, so it goes first despite its lower number.
    for (auto [kind, count] : c.counts) record.collectdCorns->Add(kind, count);
    LogCapture log;
    SaveRanges::BringIntoRange(record);
    for (auto [kind, count] : c.kept) EXPECT_EQ((*record.collectdCorns)[kind], count) << "kind " << kind;
    EXPECT_EQ(record.money, c.moneyAfter);
    EXPECT_EQ(log.Count(c.logged ? c.logged : "out of range"), c.logged ? 1 : 0);
  }
}

// A world number that no world of the scene has would hide every world's content.
TEST_F(HostileSave, ASavedWorldThatDoesNotExistBecomesWorldZero) {
  PlayerData record;
  // 7 lies within 0..63, so the range step lets it pass and the fallback depends on the scene's
  // worlds alone.
  record.world = 7;
  WriteSave(record);
  LogCapture log;
  Launch();
  EXPECT_EQ(log.Count("Saved world 7 does not exist; world 0 instead"), 1);
  EXPECT_EQ(GameMaster::world, 0);
  int shown = 0;
  for (const Ref<LevelController>& world : GameController::_instance->worlds)
    if (world && world->worldNumber == 0 && world->node->IsActiveInHierarchy()) ++shown;
  EXPECT_EQ(shown, 1);
}

TEST_F(HostileSave, ASaveInRangeIsUsedWithoutALogLine) {
  PlayerData record;
  record.rank = 4;
  record.money = 1234;
  WriteSave(record);
  LogCapture log;
  Launch();
  EXPECT_EQ(log.Count("out of range"), 0);
  EXPECT_EQ(log.Count("does not exist"), 0);
  // Shows that the file was really read; a start that ignored the save could pass both silence
  // checks too.
  EXPECT_EQ(GameMaster::rank, 4);
}

}  // namespace
