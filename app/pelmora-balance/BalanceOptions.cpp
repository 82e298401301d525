#include "app/pelmora-balance/BalanceOptions.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <CLI/CLI.hpp>

#include "app/NumberText.h"

namespace {

// Hours as a plain finite decimal number in range (CLI11's range check lets "nan" through).
const CLI::Validator gameHours(
    [](std::string& text) -> std::string {
      double hours = 0.0;
      if (!NumberText::ReadDecimal(text, hours) || !std::isfinite(hours) || hours < 0.001 || hours > 1000.0)
        return "expected a number of hours from 0.001 to 1000, got '" + text + "'";
      return {};
    },
    "HOURS");

// The seeds played are first-seed, first-seed + 1, ...: the last must still be a seed.
void CheckSeedRange(const std::string& firstSeed, BalanceOptions& o) {
  if (firstSeed.empty()) return;
  constexpr unsigned long long largest = std::numeric_limits<unsigned long long>::max();
  if (!NumberText::ReadWhole(firstSeed, o.firstSeed))
    throw CLI::ValidationError("--first-seed", "expected a whole number from 0 to " + std::to_string(largest) + ", got '" + firstSeed + "'");
  if (o.firstSeed > largest - static_cast<unsigned long long>(o.seeds - 1))
    throw CLI::ValidationError("--first-seed", "with --seeds " + std::to_string(o.seeds) + " the last seed would pass " +
                                                   std::to_string(largest));
}

}  // namespace

int ParseBalanceOptions(int argc, char** argv, BalanceOptions& o, bool& exitNow) {
  exitNow = false;
  CLI::App app{"pelmora-balance: the autopilot plays seeds headless; a report of money, rank and purchases."};
  app.add_option("--seeds", o.seeds, "Number of seeds to play")->required()->check(CLI::Range(1, 10000));
  app.add_option("--hours", o.hours, "Hours of game time per seed")->required()->check(gameHours);
  app.add_option("--out", o.outDir, "Folder for report.json and chart.png")->required();
  std::string firstSeed;
  app.add_option("--first-seed", firstSeed, "The first seed, 0 to 18446744073709551615; the others follow it");
  app.add_option("--profile", o.profile,
                 "full: buys what is worth it; frugal: buys only the way on; idle: short visits, 10 minutes away")
      ->check(CLI::IsMember({"full", "frugal", "idle"}));
  app.add_option("--jobs", o.jobs, "Seeds played at once (default: one per core)")->check(CLI::Range(1, 1024));
  try {
    app.parse(argc, argv);
    CheckSeedRange(firstSeed, o);
  } catch (const CLI::CallForHelp& e) {
    app.exit(e);
    exitNow = true;
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "pelmora-balance: %s\n\n%s", e.what(), app.help().c_str());
    exitNow = true;
    return 2;
  }
  return 0;
}
