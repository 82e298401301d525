/*
 * Gives tests the bytes of the sample saves and builds in memory the records that three of them
 * hold. Populated and Cleared both start from Fresh and so share its date. The records are
 * compared with the files byte for byte, and lists and dictionaries store a version, so the way a
 * collection is filled matters as well as its contents.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/PlayerData.h"
#include "tests/support/TestFiles.h"

// The serializer's sample saves (tests/data/nrbf) and the records they hold.
namespace save_samples {

inline std::string Path(const std::string& name) { return test_files::DataPath("nrbf/" + name).string(); }

inline std::vector<uint8_t> Bytes(const std::string& name) { return test_files::DataBytes("nrbf/" + name); }

// 2024-05-06 07:08:09.123, local.
inline nrbf::DateTime SampleDate() { return nrbf::DateTime::FromBinaryRaw(0x88DC6D9B48F65730ULL); }

inline PlayerData Fresh() {
  PlayerData d;
  d.lastSaveDate = SampleDate();
  return d;
}

inline PlayerData Populated() {
  PlayerData d = Fresh();
  d.world = 2;
  d.unlockWorld = SaveList<int32_t>{0, 1, 2};
  d.unlockMaster = SaveList<int32_t>{0};
  d.rank = 7;
  d.rankProgress = 42;
  d.money = 123456;
  d.masterMove = 3;
  d.lvl_PunchPower = 5;
  d.lvl_PlayerSpeed = 4;
  d.lvl_IdleCornSpeed = 3;
  d.lvl_IdleCornMax = 2;
  d.lvl_workerSpeed = 6;
  d.lvl_workerMax = 2;
  d.lvl_workerPower = 8;
  d.lvl_workerHouseMax = 9;
  d.lvl_magnet = 10;
  d.isWorkerUnlocked = true;
  d.isIdleCornUnlocked = false;
  d.buildings = SaveDictionary<std::string, int32_t>{{"Farm", 1}, {"Mill", 2}, {"Silo", 0}};
  d.collectdCorns = SaveDictionary<int32_t, int32_t>{{0, 15}, {3, 7}};
  d.vibration = false;
  d.sfx = true;
  d.tutorial = true;
  return d;
}

// Both collections end up empty, but the version and capacity left by the add and the removal
// remain, which sets this record apart from Fresh.
inline PlayerData Cleared() {
  PlayerData d = Fresh();
  d.buildings->Add("x", 1);
  d.buildings->erase("x");
  d.unlockWorld->push_back(9);
  d.unlockWorld->clear();
  return d;
}

}  // namespace save_samples
