#include "app/pelmora-balance/BalanceOptions.h"

#include <cstdio>

#include <CLI/CLI.hpp>

int ParseBalanceOptions(int argc, char** argv, BalanceOptions& o, bool& exitNow) {
  exitNow = false;
  CLI::App app{"pelmora-balance: the autopilot plays seeds headless; a report of money, rank and purchases."};
  app.add_option("--seeds", o.seeds, "Number of seeds to play")->required()->check(CLI::Range(1, 10000));
  app.add_option("--hours", o.hours, "Hours of game time per seed")->required()->check(CLI::Range(0.001, 1000.0));
  app.add_option("--out", o.outDir, "Folder for report.json and chart.png")->required();
  app.add_option("--first-seed", o.firstSeed, "The first seed; the others follow it");
  app.add_option("--profile", o.profile,
                 "full: buys what is worth it; frugal: buys only the way on; idle: short visits, 10 minutes away")
      ->check(CLI::IsMember({"full", "frugal", "idle"}));
  app.add_option("--jobs", o.jobs, "Seeds played at once (default: one per core)")->check(CLI::Range(1, 1024));
  try {
    app.parse(argc, argv);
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
