#pragma once
#include <algorithm>
#include <limits>

class BuyableObject;

// The pace both payment spots share while the player stands in them. The batch doubles
// every `doublingSeconds`, and payment steps come faster and faster: 0.4 s after entering,
// then 0.05 s sooner each time down to one every 0.05 s. The paying timer is not reset on
// entry, so a partly run wait carries over to the next visit.
struct PaymentPace {
  static constexpr float firstInterval = 0.4f;
  static constexpr float intervalStep = 0.05f;
  static constexpr float shortestInterval = 0.05f;

  // Counts one physics step of `dt` toward the next doubling; true when a doubling period
  // ended. The batch stops growing at 2^30, where one more doubling would overflow; no
  // price or balance is larger than that twice over.
  static bool Double(float dt, float doublingSeconds, float& timerForMulti, int& multi) {
    timerForMulti += dt;
    if (timerForMulti <= doublingSeconds) return false;
    timerForMulti = 0.0f;
    if (multi <= std::numeric_limits<int>::max() / 2) multi *= 2;
    return true;
  }

  // Counts one physics step of `dt` toward the next payment; true when one is due now.
  static bool PaymentDue(float dt, float& timerToPick, float& maxTimerToPick) {
    timerToPick += dt;
    if (timerToPick <= maxTimerToPick) return false;
    timerToPick = 0.0f;
    maxTimerToPick = std::max(maxTimerToPick - intervalStep, shortestInterval);
    return true;
  }

  // The check after every payment step: when nothing remains it saves the object and the
  // game, logs the opening and plays the success haptic. True when the object opened.
  static bool OpenIfPaid(BuyableObject& building);
};
