#pragma once
#include <memory>
#include <string>

// A mobile install-attribution service: started once, sent no events. One backend per
// process; a new Engine resets it.
class AttributionService {
 public:
  virtual ~AttributionService() = default;

  virtual void Initialize(const std::string& developerKey, const std::string& appId) = 0;  // never logs the key
  virtual void Start() = 0;
  virtual bool IsStarted() const = 0;
  virtual void Reset() = 0;

  static AttributionService& Get();
  static void Install(std::unique_ptr<AttributionService> backend);
};
