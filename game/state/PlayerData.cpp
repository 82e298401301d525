/*
 * Gives the save record its table of member names and an equality test over the same 24 members.
 * Both are written out by hand, so a member added to the record has to be added in each.
 */
#include "game/state/PlayerData.h"

// More names than memberCount do not compile, but fewer leave null pointers at the end.
// lvl_workerPower comes before lvl_workerHouseMax here, the reverse of their order in GameMaster.
const std::array<const char*, PlayerData::memberCount> PlayerData::memberNames = {
    "world",           "unlockWorld",        "unlockMaster",    "rank",
    "rankProgress",    "money",              "masterMove",      "lvl_PunchPower",
    "lvl_PlayerSpeed", "lvl_IdleCornSpeed",  "lvl_IdleCornMax", "lvl_workerSpeed",
    "lvl_workerMax",   "lvl_workerPower",    "lvl_workerHouseMax", "lvl_magnet",
    "isWorkerUnlocked", "isIdleCornUnlocked", "buildings",      "collectdCorns",
    "vibration",       "sfx",                "tutorial",        "lastSaveDate"};

// A member left out here would let records that differ only in it compare equal.
bool PlayerData::operator==(const PlayerData& o) const {
  return world == o.world && unlockWorld == o.unlockWorld && unlockMaster == o.unlockMaster && rank == o.rank &&
         rankProgress == o.rankProgress && money == o.money && masterMove == o.masterMove &&
         lvl_PunchPower == o.lvl_PunchPower && lvl_PlayerSpeed == o.lvl_PlayerSpeed &&
         lvl_IdleCornSpeed == o.lvl_IdleCornSpeed && lvl_IdleCornMax == o.lvl_IdleCornMax &&
         lvl_workerSpeed == o.lvl_workerSpeed && lvl_workerMax == o.lvl_workerMax &&
         lvl_workerPower == o.lvl_workerPower && lvl_workerHouseMax == o.lvl_workerHouseMax &&
         lvl_magnet == o.lvl_magnet && isWorkerUnlocked == o.isWorkerUnlocked &&
         isIdleCornUnlocked == o.isIdleCornUnlocked && buildings == o.buildings && collectdCorns == o.collectdCorns &&
         vibration == o.vibration && sfx == o.sfx && tutorial == o.tutorial && lastSaveDate.SameRaw(o.lastSaveDate);
}
