#pragma once
#include <cstddef>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/nrbf/DateTime.h"
#include "game/state/GameState.h"
#include "game/state/PlayerData.h"

// Every saved value, named once. Each row gives the record member (name and type, in record
// order, which is the order in the file), the game field it mirrors, the field's initial value
// and the range a value read from a file is brought into. Capture and Apply (GameMaster), the
// file's reader (SaveRecordCodec) and writer (SaveRecordWriter), the ranges (SaveRanges), the
// --dump-state sections and pelmora-save's JSON all walk these rows; none of them names a
// member itself.
//
// The upper bounds come from what the game's content can reach, with room to spare, and keep
// any save the game accepts small enough to run in 64 MB: every piece a level lets a holder
// keep is a scene object (README, "Saved values and their ranges").
namespace SaveTable {

struct Range {
  int32_t lowest, highest;
};

// The rows' kinds. `member` points into the record, `field` at the game state.
struct Int {
  const char* name;
  int32_t PlayerData::*member;
  int32_t* field;
  int32_t initial;
  Range range;
};
struct Bool {
  const char* name;
  bool PlayerData::*member;
  bool* field;
  bool initial;
};
struct Date {
  const char* name;
  nrbf::DateTime PlayerData::*member;
  nrbf::DateTime* field;  // initially DateTime.MinValue; any date is in range
};
struct List {  // a list of Int32; empty initially
  const char* name;
  std::optional<SaveList<int32_t>> PlayerData::*member;
  SaveList<int32_t>* field;
  Range items;
  size_t maxCount;
};
template <class K>
struct Dictionary {  // to Int32; empty initially
  const char* name;
  std::optional<SaveDictionary<K, int32_t>> PlayerData::*member;
  SaveDictionary<K, int32_t>* field;
  Range keys;  // Int32 keys by value, string keys by their length in bytes
  Range values;
  size_t maxCount;
};

// Saved values beyond the record's members. The file has no room of its own for them, so they
// are entries of the record's `buildings` under keys of their own: a buyable's key is its base
// name and position, and no buyable takes an extra's name as its base name. Reading takes them
// out of `buildings` into their fields; writing puts them back after the buildings.
//
// One value under the key `name`, written only when it differs from `initial` (a game that
// never changed it writes the bytes it always wrote) and read back as `initial` when absent.
struct Extra {
  const char* name;
  int32_t* field;
  int32_t initial;
  Range range;
};
// A family of values under keys that begin with `name` and "_", kept in `field` by their
// whole key, in the order they were added.
struct ExtraFamily {
  const char* name;
  SaveDictionary<std::string, int32_t>* field;
  Range values;
  size_t maxCount;
};

// The bounds of the range column.
// 4 hours of autopilot reach levels 20 to 53 and rank 41. Levels that add to what a holder
// keeps or how fast it fills stop at 100 (about 11 million spent on each): past it, holders
// filling once a frame and their pieces (each a scene object) outgrow 64 MB within 30 minutes.
inline constexpr int32_t maxLevel = 1000;
inline constexpr int32_t maxHolderLevel = 100;
inline constexpr int32_t maxRank = 10000;
inline constexpr int32_t maxNumber = 63;       // a world, punch style or corn kind: the content has 2, 8 and 5
inline constexpr size_t maxNumbers = 64;       // entries of a list of those, or of the carried counts
inline constexpr int32_t maxCarried = 3000;    // carried pieces in all, each a scene object to rebuild
inline constexpr size_t maxBuildings = 4096;   // buyables: the content has 57
inline constexpr int32_t maxKeyBytes = 256;    // a buyable's save key
inline constexpr size_t maxCarts = 64;
inline constexpr int32_t int32Max = INT32_MAX;

using GS = GameState;
using PD = PlayerData;

// The record's 24 members, in record order (lvl_workerPower comes before lvl_workerHouseMax).
template <class Visitor>
constexpr void ForEachMember(Visitor&& v) {
  //  name                        record member              game field               initial  range
  v(Int{"world",              &PD::world,              &GS::world,              0, {0, maxNumber}});
  v(List{"unlockWorld",       &PD::unlockWorld,        &GS::unlockWorld,        {0, maxNumber}, maxNumbers});
  v(List{"unlockMaster",      &PD::unlockMaster,       &GS::unlockMaster,       {0, maxNumber}, maxNumbers});
  v(Int{"rank",               &PD::rank,               &GS::rank,               1, {1, maxRank}});
  v(Int{"rankProgress",       &PD::rankProgress,       &GS::rankProgress,       1, {0, int32Max}});
  v(Int{"money",              &PD::money,              &GS::money,              1, {0, int32Max}});
  v(Int{"masterMove",         &PD::masterMove,         &GS::masterMove,         0, {0, maxNumber}});
  v(Int{"lvl_PunchPower",     &PD::lvl_PunchPower,     &GS::lvl_PunchPower,     1, {1, maxLevel}});
  v(Int{"lvl_PlayerSpeed",    &PD::lvl_PlayerSpeed,    &GS::lvl_PlayerSpeed,    1, {1, maxLevel}});
  v(Int{"lvl_IdleCornSpeed",  &PD::lvl_IdleCornSpeed,  &GS::lvl_IdleCornSpeed,  1, {1, maxHolderLevel}});
  v(Int{"lvl_IdleCornMax",    &PD::lvl_IdleCornMax,    &GS::lvl_IdleCornMax,    1, {1, maxHolderLevel}});
  v(Int{"lvl_workerSpeed",    &PD::lvl_workerSpeed,    &GS::lvl_workerSpeed,    1, {1, maxLevel}});
  v(Int{"lvl_workerMax",      &PD::lvl_workerMax,      &GS::lvl_workerMax,      1, {1, maxHolderLevel}});
  v(Int{"lvl_workerPower",    &PD::lvl_workerPower,    &GS::lvl_workerPower,    1, {1, maxLevel}});
  v(Int{"lvl_workerHouseMax", &PD::lvl_workerHouseMax, &GS::lvl_workerHouseMax, 1, {1, maxHolderLevel}});
  v(Int{"lvl_magnet",         &PD::lvl_magnet,         &GS::lvl_magnet,         1, {1, maxLevel}});
  v(Bool{"isWorkerUnlocked",   &PD::isWorkerUnlocked,   &GS::isWorkerUnlocked,   false});
  v(Bool{"isIdleCornUnlocked", &PD::isIdleCornUnlocked, &GS::isIdleCornUnlocked, false});
  v(Dictionary<std::string>{"buildings", &PD::buildings, &GS::buildings, {0, maxKeyBytes}, {0, int32Max}, maxBuildings});
  v(Dictionary<int32_t>{"collectdCorns", &PD::collectdCorns, &GS::collectdCorns, {0, maxNumber}, {0, maxCarried}, maxNumbers});
  v(Bool{"vibration",          &PD::vibration,          &GS::vibration,          true});
  v(Bool{"sfx",                &PD::sfx,                &GS::sfx,                true});
  v(Bool{"tutorial",           &PD::tutorial,           &GS::tutorial,           false});
  v(Date{"lastSaveDate",       &PD::lastSaveDate,       &GS::lastSaveDate});
}

// Saved values beyond the record's members, kept inside `buildings` (see Extra).
template <class Visitor>
constexpr void ForEachExtra(Visitor&& v) {
  //            name (key prefix)  game field     range          entries
  v(ExtraFamily{"CartLoad", &GS::cartLoads, {0, int32Max}, maxCarts});  // a cart's load on its way, credited at the next start
}

// The top of the range of the number row whose field is `field`; INT32_MAX for a field the
// table does not bound. Code that raises a saved number stops there, so the game never makes a
// value its next start would cut back.
constexpr int32_t Highest(const int32_t* field) {
  int32_t highest = INT32_MAX;
  ForEachMember([&](const auto& row) {
    if constexpr (std::is_same_v<std::decay_t<decltype(row)>, Int>) {
      if (row.field == field) highest = row.range.highest;
    }
  });
  return highest;
}

constexpr size_t CountMembers() {
  size_t rows = 0;
  ForEachMember([&rows](const auto&) { ++rows; });
  return rows;
}
static_assert(CountMembers() == PlayerData::memberCount, "one row for each member of the record");

}  // namespace SaveTable
