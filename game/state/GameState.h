#pragma once
#include <cstdint>
#include <string>

#include "engine/nrbf/DateTime.h"
#include "game/state/SaveDictionary.h"
#include "game/state/SaveList.h"

// The saved fields of the game, reached as GameMaster's class-wide fields (`GameMaster::money`):
// GameMaster derives from this holder of statics. They live apart from the component so that
// the save table (SaveTable.h), which names each of them beside the record member it mirrors,
// needs no engine header; the save file's reader and writer are built from that table alone.
//
// The values of class initialisation are the table's `initial` column: the fields are
// zero-filled here and `initialValues`, defined after them, sets every one from the table
// before any code can read it (inline variables of one class initialise in declaration order).
struct GameState {
  // The record's members, in GameMaster's declaration order.
  static inline int32_t world;
  static inline SaveList<int32_t> unlockWorld;
  static inline SaveList<int32_t> unlockMaster;
  static inline int32_t rank;
  static inline int32_t rankProgress;
  static inline int32_t money;
  static inline int32_t masterMove;
  static inline int32_t lvl_PunchPower;
  static inline int32_t lvl_PlayerSpeed;
  static inline int32_t lvl_IdleCornSpeed;
  static inline int32_t lvl_IdleCornMax;
  static inline int32_t lvl_workerSpeed;
  static inline int32_t lvl_workerMax;
  static inline int32_t lvl_workerHouseMax;
  static inline int32_t lvl_workerPower;
  static inline int32_t lvl_magnet;
  static inline bool isWorkerUnlocked;
  static inline bool isIdleCornUnlocked;
  static inline SaveDictionary<std::string, int32_t> buildings;  // save key -> remaining price
  static inline SaveDictionary<int32_t, int32_t> collectdCorns;  // corn kind -> carried count
  static inline bool vibration;
  static inline bool sfx;
  static inline bool tutorial;
  static inline nrbf::DateTime lastSaveDate;  // of the save the state came from; MinValue at first

  // Saved values beyond the record's members (the table's extras: on disk they are entries of
  // `buildings` under keys of their own, which no buyable's key can take).
  static inline SaveDictionary<std::string, int32_t> cartLoads;  // "CartLoad_<x>_<z>" -> money value of the load on its way

  // Every field above to the table's initial value.
  static bool SetInitialValues();

 private:
  static inline const bool initialValues = SetInitialValues();
};
