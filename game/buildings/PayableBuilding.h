#pragma once
#include "engine/core/TypeInfo.h"

// What a corn plant needs of the building it is linked to: the plant pays the building's
// remaining price down when it completes, stores it like every payment, then lets it open if
// nothing remains to pay.
// The building is a component that implements this as well.
class PayableBuilding {
  PEL_INTERFACE(PayableBuilding)

  virtual ~PayableBuilding() = default;
  virtual void SpendCoinToOpen(int _amount) = 0;  // takes `_amount` off the remaining price, not below 0
  virtual void StorePrice() = 0;                  // the remaining price into the game state; the next save writes it
  virtual bool CanOpenNow(bool _effects) = 0;     // opens when nothing remains; true if it did
};
