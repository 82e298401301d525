#pragma once
#include "engine/platform/SocialEventService.h"

// Writes every call to the analytics sink as a line {"service": "social", "call": ...}.
// Initialising completes at once.
class LocalSocialEventService : public SocialEventService {
 public:
  bool IsInitialized() const override { return initialized; }
  void Initialize(std::function<void()> onInitialized) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const AnalyticsParameters& parameters) override;
  void Reset() override { initialized = false; }

 private:
  bool initialized = false;
};
