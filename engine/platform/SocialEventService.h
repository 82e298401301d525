#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

using AnalyticsValue = std::variant<std::string, int, double, bool>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

// A social network's app-event service. One backend per process; a new Engine resets it.
class SocialEventService {
 public:
  virtual ~SocialEventService() = default;

  virtual bool IsInitialized() const = 0;
  virtual void Initialize(std::function<void()> onInitialized) = 0;  // the callback runs on the main thread
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                           const AnalyticsParameters& parameters) = 0;
  virtual void Reset() = 0;

  static SocialEventService& Get();
  static void Install(std::unique_ptr<SocialEventService> backend);
};
