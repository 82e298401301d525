#pragma once
#include "engine/core/TypeInfo.h"

// What the rank check of GameController needs of a building that opens at a rank. The
// building is a component that implements this as well; it adds itself to
// GameController::rankBuildings while its rank lock shows and removes itself when the lock
// goes away.
class RankLockedBuilding {
  PEL_INTERFACE(RankLockedBuilding)

  virtual ~RankLockedBuilding() = default;
  virtual int RankToOpen() const = 0;  // the rank at which the building opens
  virtual void CheckRank() = 0;        // shows the building and leaves rankBuildings
};
