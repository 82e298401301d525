#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/nrbf/DateTime.h"
#include "game/state/SaveDictionary.h"
#include "game/state/SaveList.h"

// The save record: one member per saved field of GameMaster, in record order, which is
// also the order in the file. It exists only while a save or a load runs; the save table
// (SaveTable.h) pairs each member with the field it mirrors, and every copy, read and write
// walks that table. A collection member is empty (nullopt) when the file stored null there.
// The values here are those of construction, which never reach the game state (saving
// overwrites every member, reading runs no construction); the game's initial values are the
// table's.
struct PlayerData {
  int32_t world = 0;
  std::optional<SaveList<int32_t>> unlockWorld = SaveList<int32_t>{};
  std::optional<SaveList<int32_t>> unlockMaster = SaveList<int32_t>{};
  int32_t rank = 1;
  int32_t rankProgress = 1;
  int32_t money = 1;
  int32_t masterMove = 1;
  int32_t lvl_PunchPower = 1;
  int32_t lvl_PlayerSpeed = 1;
  int32_t lvl_IdleCornSpeed = 1;
  int32_t lvl_IdleCornMax = 1;
  int32_t lvl_workerSpeed = 1;
  int32_t lvl_workerMax = 1;
  int32_t lvl_workerPower = 1;
  int32_t lvl_workerHouseMax = 1;
  int32_t lvl_magnet = 1;
  bool isWorkerUnlocked = false;
  bool isIdleCornUnlocked = false;
  std::optional<SaveDictionary<std::string, int32_t>> buildings = SaveDictionary<std::string, int32_t>{};
  std::optional<SaveDictionary<int32_t, int32_t>> collectdCorns = SaveDictionary<int32_t, int32_t>{};
  bool vibration = true;
  bool sfx = true;
  bool tutorial = false;
  nrbf::DateTime lastSaveDate = nrbf::DateTime::Now();

  static constexpr int memberCount = 24;
  static const std::array<const char*, memberCount> memberNames;  // record order, from the table

  // Member by member; lastSaveDate by its raw 8 bytes.
  bool operator==(const PlayerData& other) const;
};
