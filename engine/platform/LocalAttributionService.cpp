/*
 * Reports attribution setup to the analytics sink; Start does not depend on Initialize, so
 * IsStarted tells only that Start ran since the last Reset.
 */
#include "engine/platform/LocalAttributionService.h"

#include "engine/platform/AnalyticsSink.h"

void LocalAttributionService::Initialize(const std::string& developerKey, const std::string& appId) {
  AnalyticsSink::Write(
      {{"service", "attribution"}, {"call", "initialize"}, {"appId", appId}, {"keyGiven", !developerKey.empty()}});
}

void LocalAttributionService::Start() {
  started = true;
  AnalyticsSink::Write({{"service", "attribution"}, {"call", "start"}});
}
