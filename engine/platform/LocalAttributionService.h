#pragma once
#include "engine/platform/AttributionService.h"

// Writes its calls to the analytics sink: the app id and whether a key was given, not the key.
class LocalAttributionService : public AttributionService {
 public:
  void Initialize(const std::string& developerKey, const std::string& appId) override;
  void Start() override;
  bool IsStarted() const override { return started; }
  void Reset() override { started = false; }

 private:
  bool started = false;
};
