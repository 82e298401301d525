/*
 * Keeps the timing and saving of a player's stay in a payment spot, while the spot hands in the
 * payment itself as a callback. Stay runs two timers per physics step, one growing the batch and
 * one saying when to pay.
 */
#include "game/buildings/PaymentVisit.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/PaymentPace.h"
#include "game/ui/PayingReadout.h"

bool PaymentVisit::Enter(Collider& other, BuyableObject* building, Node& spot, bool paysWithCorn) {
  if (done || !other.node->CompareTag("Player")) return false;
  // timerToPick keeps its value: with 0.3 s already counted, the first payment comes after just
  // over 0.1 s.
  maxTimerToPick = PaymentPace::firstInterval;
  timerForMulti = 0.0f;
  multi = 1;
  if (PayingReadout::_instance && building) PayingReadout::_instance->Watch(*building, spot, paysWithCorn);
  return true;
}

void PaymentVisit::Stay(Collider& other, BuyableObject* building, float doublingSeconds,
                        const std::function<bool()>& pay) {
  if (done || !building || !other.node->CompareTag("Player")) return;
  const float dt = Time::fixedDeltaTime;
  // Doubling comes before payment, so a payment due in the same step already uses the larger
  // batch.
  if (PaymentPace::Double(dt, doublingSeconds, timerForMulti, multi)) SaveBuilding(*building);
  if (!PaymentPace::PaymentDue(dt, timerToPick, maxTimerToPick)) return;
  if (pay()) paidSinceSave = true;
  else multi = 1;
  // Checked even when nothing was paid, so a price that reached 0 by another route still opens the
  // object here.
  done = PaymentPace::OpenIfPaid(*building);
  if (done) paidSinceSave = false;
}

bool PaymentVisit::Leave(Collider& other, BuyableObject* building) {
  if (!other.node->CompareTag("Player")) return false;
  if (PayingReadout::_instance && building) PayingReadout::_instance->Leave(*building);
  if (paidSinceSave && building) SaveBuilding(*building);
  return true;
}

void PaymentVisit::SaveBuilding(BuyableObject& building) {
  paidSinceSave = false;
  building.Save();
}
