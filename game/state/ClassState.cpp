/*
 * Runs the ResetStatics of each class listed, so every class decides for itself what its fresh
 * state is. A class that gains static state needs its own call here, or that state carries over
 * into the next start.
 */
#include "game/state/ClassState.h"

#include "game/buildings/ThemeManager.h"
#include "game/harvest/ParticleManager.h"
#include "game/harvest/PowerUpManager.h"
#include "game/player/CameraScript.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/WindowManager.h"

void ClassState::ResetAll() {
  GameMaster::ResetStatics();
  GameController::ResetStatics();
  WindowManager::ResetStatics();
  CameraScript::ResetStatics();
  ThemeManager::ResetStatics();
  ParticleManager::ResetStatics();
  PowerUpManager::ResetStatics();
  AdvertisementManager::ResetStatics();
  AnalyticsManager::ResetStatics();
  AudioManager::ResetStatics();
  VibrationManager::ResetStatics();
}
