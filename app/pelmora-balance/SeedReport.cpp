/*
 * Turns a seed's report into JSON and back, which is how a run's result passes from the child
 * process to the pool and into the final report. The two functions share their key names, so a key
 * changed in one must change in the other. Times lose precision beyond a hundredth of a second on
 * the way out.
 */
#include "app/pelmora-balance/SeedReport.h"

#include <cmath>

namespace {

// Times to a hundredth of a second: the report is read by people and compared byte for byte.
double Rounded(double seconds) { return std::round(seconds * 100.0) / 100.0; }

}  // namespace

nlohmann::ordered_json ToJson(const SeedReport& report) {
  // Each list starts as an explicit array, so a run without entries writes [] and not null. Times
  // pass through Rounded: 12.3456 becomes 1234.56, rounds to 1235 and is written as 12.35.
  nlohmann::ordered_json samples = nlohmann::ordered_json::array();
  for (const BalanceSample& s : report.samples)
    samples.push_back({{"time", Rounded(s.time)}, {"money", s.money}, {"rank", s.rank},
                       {"rankProgress", s.rankProgress}, {"income", s.income}, {"carried", s.carried}, {"forSale", s.forSale},
                       {"earned", s.earned}, {"world", s.world}});
  nlohmann::ordered_json purchases = nlohmann::ordered_json::array();
  for (const BalancePurchase& p : report.purchases)
    purchases.push_back({{"time", Rounded(p.time)}, {"name", p.name}, {"kind", p.kind}, {"price", p.price}});
  nlohmann::ordered_json stalls = nlohmann::ordered_json::array();
  for (const BalanceStall& s : report.stalls)
    stalls.push_back(
        {{"producer", s.producer}, {"kind", s.kind}, {"start", Rounded(s.start)}, {"seconds", Rounded(s.seconds)}});
  // A tutorial never completed, held as a negative time, is written as null.
  return {{"seed", report.seed},
          {"samples", samples},
          {"purchases", purchases},
          {"stalls", stalls},
          {"unbought", report.unbought},
          {"tutorialDone", report.tutorialDone < 0.0 ? nlohmann::ordered_json() : nlohmann::ordered_json(Rounded(report.tutorialDone))}};
}

// A missing key or a value of the wrong type throws inside the library, and the catch turns that
// into false with its message. The report is reset first and filled as reading goes on, so after a
// failure it may be partly filled. The braced entries are matched by position and must follow the
// field order of their structs.
bool FromJson(const nlohmann::json& j, SeedReport& report, std::string* error) {
  try {
    report = SeedReport{};
    report.seed = j.at("seed").get<unsigned long long>();
    for (const auto& s : j.at("samples"))
      report.samples.push_back({s.at("time").get<double>(), s.at("money").get<long long>(), s.at("rank").get<int>(),
                                s.at("rankProgress").get<int>(), s.at("income").get<long long>(),
                                s.at("carried").get<int>(), s.at("forSale").get<int>(), s.at("earned").get<long long>(),
                                s.at("world").get<int>()});
    for (const auto& p : j.at("purchases"))
      report.purchases.push_back({p.at("time").get<double>(), p.at("name").get<std::string>(),
                                  p.at("kind").get<std::string>(), p.at("price").get<long long>()});
    for (const auto& s : j.at("stalls"))
      report.stalls.push_back({s.at("producer").get<std::string>(), s.at("kind").get<std::string>(),
                               s.at("start").get<double>(), s.at("seconds").get<double>()});
    report.unbought = j.at("unbought").get<std::vector<std::string>>();
    // Null becomes -1 again, the mark for a tutorial never completed.
    const auto& tutorial = j.at("tutorialDone");
    report.tutorialDone = tutorial.is_null() ? -1.0 : tutorial.get<double>();
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}
