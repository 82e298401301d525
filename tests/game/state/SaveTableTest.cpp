// The save table drives every copy of the saved state: each row is captured, written, read
// and applied by name, brought into its range, and the extras travel inside `buildings`.
#include "game/state/SaveTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "game/state/GameMaster.h"
#include "game/state/SaveExtras.h"
#include "game/state/SaveRanges.h"
#include "game/state/SaveRecordCodec.h"
#include "tests/game/state/SaveSamples.h"

namespace {

class SaveTableTest : public ::testing::Test {
 protected:
  void SetUp() override { GameMaster::ResetState(); }
  void TearDown() override { GameMaster::ResetState(); }

  // The state through a file and back into a fresh process.
  static void ThroughAFile() {
    const auto bytes = SaveRecordCodec::Encode(GameMaster::Capture(save_samples::SampleDate()));
    auto record = SaveRecordCodec::Decode(bytes);
    ASSERT_TRUE(record) << record.error.Describe();
    GameMaster::ResetState();
    GameMaster::Apply(std::move(*record));
  }
};

// Every row's field takes a value other than its initial one (the top of its range) and
// finds it again after a save and a load, with no range line.
struct SetAway {
  void operator()(const SaveTable::Int& row) const { *row.field = row.range.highest; }
  void operator()(const SaveTable::Bool& row) const { *row.field = !row.initial; }
  void operator()(const SaveTable::Date& row) const { *row.field = save_samples::SampleDate(); }
  void operator()(const SaveTable::List& row) const { row.field->push_back(row.items.highest); }
  void operator()(const SaveTable::Dictionary<std::string>& row) const {
    row.field->Add(std::string(static_cast<size_t>(row.keys.highest), 'k'), row.values.highest);
  }
  void operator()(const SaveTable::Dictionary<int32_t>& row) const { row.field->Add(row.keys.highest, row.values.highest); }
  void operator()(const SaveTable::Extra& row) const { *row.field = row.range.highest; }
  void operator()(const SaveTable::ExtraFamily& row) const {
    row.field->Add(std::string(row.name) + "_1_2", row.values.highest);
  }
};

// A field's value as text: entries and items only (a collection's version and bucket count
// are the file's bookkeeping, not the value).
std::string Shown(int32_t v) { return std::to_string(v); }
std::string Shown(bool v) { return v ? "true" : "false"; }
std::string Shown(const nrbf::DateTime& v) { return v.ToIso(); }
std::string Shown(const SaveList<int32_t>& list) {
  std::string out;
  for (int32_t v : list) out += std::to_string(v) + ",";
  return out;
}
template <class K>
std::string Shown(const SaveDictionary<K, int32_t>& dict) {
  std::string out;
  for (const auto& [k, v] : dict) out += fmt::format("{}={},", k, v);
  return out;
}

std::map<std::string, std::string> State() {
  std::map<std::string, std::string> shown;
  auto add = [&shown](const auto& row) { shown[row.name] = Shown(*row.field); };
  SaveTable::ForEachMember(add);
  SaveTable::ForEachExtra(add);
  return shown;
}

TEST_F(SaveTableTest, EveryRowSurvivesASaveAndALoad) {
  SaveTable::ForEachMember(SetAway{});
  SaveTable::ForEachExtra(SetAway{});
  const auto before = State();
  LogCapture log;
  ThroughAFile();
  EXPECT_EQ(State(), before);
  EXPECT_EQ(log.Count("out of range"), 0);
  GameMaster::ResetState();
  EXPECT_NE(State(), before) << "every row was set away from its initial value";
}

TEST_F(SaveTableTest, ResetStateGivesEveryRowItsInitialValue) {
  SaveTable::ForEachMember(SetAway{});
  SaveTable::ForEachExtra(SetAway{});
  GameMaster::ResetState();
  PlayerData initial = GameMaster::Capture({});
  SaveTable::ForEachMember([&](const auto& row) {
    if constexpr (requires { row.initial; }) {
      EXPECT_EQ(initial.*row.member, row.initial) << row.name;
    }
  });
  EXPECT_TRUE(GameMaster::cartLoads.empty());
  EXPECT_TRUE(GameMaster::buildings.empty());
}

// Each number of the table, one past either end of its range, comes back to that end with a
// line that names it.
TEST_F(SaveTableTest, EveryNumberIsBroughtIntoItsRangeWithALineNamingIt) {
  SaveTable::ForEachMember([](const auto& row) {
    if constexpr (std::is_same_v<std::decay_t<decltype(row)>, SaveTable::Int>) {
      for (const bool above : {false, true}) {
        const int32_t end = above ? row.range.highest : row.range.lowest;
        if (end == (above ? INT32_MAX : INT32_MIN)) continue;
        PlayerData d;
        d.*row.member = above ? end + 1 : end - 1;
        LogCapture log;
        SaveRanges::BringIntoRange(d);
        EXPECT_EQ(d.*row.member, end) << row.name;
        EXPECT_EQ(log.Count(std::string("Save value out of range: ") + row.name + " "), 1) << row.name;
        EXPECT_EQ(log.Count("out of range"), 1) << row.name;
      }
    }
  });
}

// Collections past their bounds lose what lies outside, one line for each kind of fault.
TEST_F(SaveTableTest, CollectionsPastTheirBoundsAreCut) {
  PlayerData d;
  for (int32_t i = 0; i < 100; ++i) d.unlockWorld->push_back(i);  // 36 past 63, then 64 kept
  for (size_t i = 0; i < SaveTable::maxBuildings + 3; ++i) d.buildings->Add("B" + std::to_string(i) + "_0_0", 1);
  const int32_t hashSize = d.buildings->HashSize();
  LogCapture log;
  SaveRanges::BringIntoRange(d);
  EXPECT_EQ(d.unlockWorld->size(), 64u);
  EXPECT_EQ(d.buildings->size(), SaveTable::maxBuildings);
  EXPECT_EQ(d.buildings->HashSize(), hashSize) << "the bucket count stays as the file had it";
  EXPECT_EQ(log.Count("Save value out of range: unlockWorld holds 36 numbers outside 0..63, left out"), 1);
  EXPECT_EQ(log.Count("Save value out of range: buildings holds 3 entries past the first 4096, left out"), 1);
  EXPECT_EQ(log.Count("out of range"), 2);
}

// The table's extras in `buildings` as the file holds them: a save written before they had a
// home of their own (the cart's load was a `buildings` entry) means the same today.
TEST_F(SaveTableTest, ACartLoadInBuildingsIsReadIntoItsHomeAndWrittenBackThere) {
  PlayerData d = save_samples::Populated();
  d.buildings->Add("CartLoad_-3_12", 48);
  d.buildings->Add("Ground_5_5", 700);
  GameMaster::Apply(d);
  EXPECT_EQ(GameMaster::cartLoads["CartLoad_-3_12"], 48);
  EXPECT_FALSE(GameMaster::buildings.contains("CartLoad_-3_12"));
  EXPECT_EQ(GameMaster::buildings["Ground_5_5"], 700);
  const PlayerData again = GameMaster::Capture(d.lastSaveDate);
  int32_t load = 0;
  EXPECT_TRUE(again.buildings->TryGetValue("CartLoad_-3_12", load));
  EXPECT_EQ(load, 48);
  EXPECT_EQ(again.buildings->size(), d.buildings->size());
}

// A save without extras reads and writes back its own bytes.
TEST_F(SaveTableTest, ASaveWithoutExtrasWritesBackItsOwnBytes) {
  for (const PlayerData& d : {save_samples::Populated(), save_samples::Cleared()}) {
    const auto bytes = SaveRecordCodec::Encode(d);
    GameMaster::Apply(*SaveRecordCodec::Decode(bytes));
    EXPECT_EQ(SaveRecordCodec::Encode(GameMaster::Capture(d.lastSaveDate)), bytes);
  }
}

// Both kinds of extra row, as a new saved value would add them: what the row claims leaves
// `buildings` for its field and comes back after the buildings; a single value is written only
// when it differs from its initial value.
TEST_F(SaveTableTest, ExtraRowsOfBothKindsTravelInsideBuildings) {
  int32_t level = 0;
  SaveDictionary<std::string, int32_t> family;
  const SaveTable::Extra single{"lvl_tenth", &level, 1, {1, 50}};
  const SaveTable::ExtraFamily keyed{"Pond", &family, {0, 9}, 2};

  SaveExtras::Buildings buildings{{"Ground_0_0", 5}, {"lvl_tenth", 77}, {"Pond_1_1", 3}, {"Pond_2_2", 12}, {"Pond_3_3", 1}};
  LogCapture log;
  SaveExtras::Take(single, buildings);
  SaveExtras::Take(keyed, buildings);
  EXPECT_EQ(level, 50);
  EXPECT_EQ(Shown(family), "Pond_1_1=3,Pond_2_2=9,");
  EXPECT_EQ(buildings.size(), 1u);
  EXPECT_EQ(log.Count("Save value out of range: lvl_tenth 77 -> 50"), 1);
  EXPECT_EQ(log.Count("Save value out of range: Pond_2_2 12 -> 9"), 1);
  EXPECT_EQ(log.Count("Save value out of range: Pond holds 1 entries past the first 2, left out"), 1);

  SaveExtras::Put(single, buildings);
  SaveExtras::Put(keyed, buildings);
  EXPECT_EQ(Shown(buildings), "Ground_0_0=5,lvl_tenth=50,Pond_1_1=3,Pond_2_2=9,");

  SaveExtras::Buildings without{{"Ground_0_0", 5}};
  SaveExtras::Take(single, without);
  EXPECT_EQ(level, 1) << "absent: the initial value";
  SaveExtras::Put(single, without);
  EXPECT_EQ(without.size(), 1u) << "at its initial value it is not written";
}

}  // namespace
