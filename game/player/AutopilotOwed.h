#pragma once
#include <algorithm>

#include "game/buildings/BuyableObject.h"
#include "game/buildings/Buyable_Building.h"
#include "game/state/GameMaster.h"

// What a payment spot (money or corn) still asks for, as the autopilot sees it: 0 when it is
// finished, cannot take payment or waits for a rank.
template <class Spot>
int Owed(const Spot& spot) {
  if (spot.IsDone() || !spot.mainBuilding) return 0;
  if (auto* building = dynamic_cast<Buyable_Building*>(spot.mainBuilding.Get()))
    if (building->rankObj && building->rankToOpen > GameMaster::rank) return 0;
  return std::max(spot.mainBuilding->coinToOpen, 0);
}
