#pragma once
#include <functional>

class BuyableObject;
class Collider;
class Node;

// One payment spot's visits by the player, which both spots share: entering restarts the
// batch and shows the paying readout; every physics step inside doubles the batch on its
// pace and pays when a step is due; leaving writes the file once more if anything was paid
// since the object was last saved. Only the player pays, and nothing once the object opened.
// What one payment step takes (money or corn) is the spot's own.
class PaymentVisit {
 public:
  // True when it was the player who came in (and the object is not open yet).
  bool Enter(Collider& other, BuyableObject* building, Node& spot, bool paysWithCorn);
  // The remaining price is saved at every doubling, whether anything was paid or not. `pay`
  // takes one payment step and says whether it took anything; nothing starts the batch again at 1.
  void Stay(Collider& other, BuyableObject* building, float doublingSeconds, const std::function<bool()>& pay);
  bool Leave(Collider& other, BuyableObject* building);  // true when it was the player who left

  int Multi() const { return multi; }   // the current batch
  bool IsDone() const { return done; }  // the object has opened

 private:
  void SaveBuilding(BuyableObject& building);

  float timerToPick = 0.0f;     // seconds since the last payment step; kept between visits
  float maxTimerToPick = 0.0f;  // the current interval between payment steps
  float timerForMulti = 0.0f;   // seconds since the batch last doubled
  int multi = 1;
  bool done = false;
  bool paidSinceSave = false;  // the file may still hold a higher price
};
