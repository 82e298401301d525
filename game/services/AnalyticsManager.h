#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/SocialEventService.h"

// Starts the social event service, the install-attribution service and the statistics
// service, and forwards the game's named events to the two event services. One manager
// lives from start-up to the end of the process: it keeps its object across scene loads,
// and a duplicate brought in by a later scene removes itself before starting anything.
class AnalyticsManager : public Component {
  PEL_COMPONENT(AnalyticsManager, Component)

  static inline AnalyticsManager* _Instance = nullptr;  // the surviving instance; set before its first frame

  // Settings. The keys come from the build and are never logged nor reflected.
  std::string attributionKey;
  std::string gameID;  // the application id given to the attribution service
  std::string _androidApiKey;
  std::string otherPlatformApiKey;  // the statistics key of the build for the other phone platform; unused here

  AnalyticsManager();
  void Start() override;
  void OnDestroy() override;

  // Both event services, social first. `key` and `val` are accepted and not sent.
  void Log_Event_All(const std::string& evName, const std::string& key, const std::string& val);
  void Social_Log_Event(const std::string& eventName);
  void Stats_Log_Event(const std::string& logStr);
  void LogWithOneParameter(const std::string& evnName, const std::string& valName, const std::string& val);
  void LogSocialWithParameters(const std::string& eventName, const AnalyticsParameters& parameters);

  void Reflect(FieldVisitor& v) override;
  static void ResetStatics();  // tests

 private:
  void SocialInit();
  void AttributionInit();
  void StatsInit();
};
