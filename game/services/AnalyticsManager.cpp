/*
 * Start first settles which manager survives and only then starts the services, in the order
 * social, attribution, statistics. The logging methods keep no state: they pass names and
 * parameters straight to the service singletons, so what they need is that Start has run, not any
 * data held here.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/AttributionService.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/platform/StatisticsService.h"

PEL_REGISTER_COMPONENT(AnalyticsManager);

AnalyticsManager::AnalyticsManager()
    : attributionKey(ServiceSettings::attributionDevKey), _androidApiKey(ServiceSettings::statsApiKey),
      otherPlatformApiKey(ServiceSettings::statsOtherApiKey) {}

void AnalyticsManager::Start() {
  if (_Instance && _Instance != this) {
    // The duplicate leaves _Instance alone, and OnDestroy clears it only for its owner, so
    // removing this node does not unregister the survivor.
    Destroy(node);
    return;
  }
  DontDestroyOnLoad(node);
  _Instance = this;
  SocialInit();
  AttributionInit();
  StatsInit();
}

void AnalyticsManager::OnDestroy() {
  if (_Instance == this) _Instance = nullptr;
}

void AnalyticsManager::SocialInit() {
  SocialEventService& social = SocialEventService::Get();
  // A service that is already initialised only needs activating; otherwise activation waits for
  // the callback that Initialize is given.
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // The lambda captures nothing and fetches the service anew, so it stays valid even if this
  // component is gone when it runs.
  social.Initialize([] { SocialEventService::Get().ActivateApp(); });
}

void AnalyticsManager::AttributionInit() {
  AttributionService& attribution = AttributionService::Get();
  attribution.Initialize(attributionKey, gameID);
  attribution.Start();
}

void AnalyticsManager::StatsInit() {
  StatisticsService::Builder().WithLogLevel(StatisticsService::LogLevel::info).Build(_androidApiKey);
}

void AnalyticsManager::Log_Event_All(const std::string& evName, const std::string& /*key*/,
                                     const std::string& /*val*/) {
  Social_Log_Event(evName);
  Stats_Log_Event(evName);
}

void AnalyticsManager::Social_Log_Event(const std::string& eventName) {
  SocialEventService::Get().LogAppEvent(eventName, std::nullopt, {});
}

void AnalyticsManager::Stats_Log_Event(const std::string& logStr) { StatisticsService::Get().LogEvent(logStr); }

void AnalyticsManager::LogWithOneParameter(const std::string& evnName, const std::string& valName,
                                           const std::string& val) {
  // The same single name and value pair goes to both services, unlike Log_Event_All, which sends
  // the name alone.
  SocialEventService::Get().LogAppEvent(evnName, std::nullopt, {{valName, val}});
  StatisticsService::Get().LogEvent(evnName, {{valName, val}});
}

void AnalyticsManager::LogSocialWithParameters(const std::string& eventName, const AnalyticsParameters& parameters) {
  SocialEventService::Get().LogAppEvent(eventName, std::nullopt, parameters);
}

void AnalyticsManager::Reflect(FieldVisitor& v) { v.Field("gameID", gameID); }

void AnalyticsManager::ResetStatics() { _Instance = nullptr; }
