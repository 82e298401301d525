/*
 * Constructing the system resets six services, so state from an earlier engine does not reach the
 * new one. Each AfterUpdate then ticks the installed video backend with unscaled time, which keeps
 * running when game time is slowed or stopped.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/core/Time.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/AttributionService.h"
#include "engine/platform/RewardedVideoService.h"
#include "engine/platform/SocialEventService.h"
#include "engine/platform/StatisticsService.h"
#include "engine/platform/VibrationService.h"

PEL_REGISTER_SYSTEM(PlatformSystem, SystemOrder::platform);

PlatformSystem::PlatformSystem() {
  RewardedVideoService::Get().Reset();
  SocialEventService::Get().Reset();
  AttributionService::Get().Reset();
  StatisticsService::Get().Reset();
  VibrationService::Get().Reset();
  AnalyticsSink::Reset();
}

void PlatformSystem::AfterUpdate() { RewardedVideoService::Get().Tick(Time::unscaledDeltaTime); }
