#pragma once
#include <cstdint>

// The nine upgrades sold in the two upgrade windows. The value names are part of analytics
// event names ("RV_Up_workerSpeed"), so they are spelled exactly as here.
enum class UpgradeModel : int32_t {
  punchPower = 0,
  playerSpeed = 1,
  magnet = 2,
  idleCornSpeed = 3,
  idleCornMax = 4,
  workerSpeed = 5,
  workerMax = 6,
  workerPower = 7,
  workerHouseMax = 8,
};

inline constexpr int upgradeModelCount = 9;
