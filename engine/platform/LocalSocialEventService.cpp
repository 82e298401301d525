/*
 * Turns each social call into one JSON line for the analytics sink, with the shared leading fields
 * supplied by a small helper.
 */
#include "engine/platform/LocalSocialEventService.h"

#include "engine/platform/AnalyticsSink.h"

namespace {
nlohmann::ordered_json Call(const char* call) { return {{"service", "social"}, {"call", call}}; }
}  // namespace

void LocalSocialEventService::Initialize(std::function<void()> onInitialized) {
  initialized = true;
  AnalyticsSink::Write(Call("initialize"));
  // Runs inside Initialize, after the flag is set, so the callback already sees IsInitialized as
  // true.
  if (onInitialized) onInitialized();
}

void LocalSocialEventService::ActivateApp() { AnalyticsSink::Write(Call("activateApp")); }

void LocalSocialEventService::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                          const AnalyticsParameters& parameters) {
  auto line = Call("logAppEvent");
  line["name"] = name;
  // An absent sum is written as null, so the field is present in every event line.
  line["valueToSum"] = valueToSum ? nlohmann::ordered_json(*valueToSum) : nlohmann::ordered_json(nullptr);
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters)
    std::visit([&, k = key](const auto& v) { params[k] = v; }, value);
  line["parameters"] = params;
  AnalyticsSink::Write(line);
}
