/*
 * Finishes a payment step for both payment spots: it asks the building to open and, only if that
 * succeeds, saves and signals success. The callers keep the result as their done flag.
 */
#include "game/buildings/PaymentPace.h"

#include "engine/core/Debug.h"
#include "game/buildings/BuyableObject.h"
#include "game/services/VibrationManager.h"
#include "game/state/GameMaster.h"

bool PaymentPace::OpenIfPaid(BuyableObject& building) {
  if (!building.CanOpenNow(true)) return false;
  building.Save();
  Debug::Log("New Building Open - Check Land");
  if (GameMaster::_Instance) GameMaster::_Instance->Save();
  if (VibrationManager::_instance) VibrationManager::_instance->Vibrate(TapticModel::success);
  return true;
}
