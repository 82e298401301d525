#pragma once
#include <string>
#include <vector>

#include "app/pelmora-balance/SeedReport.h"

// Plays many seeds at once, each in a process of its own (the game's state is process-wide),
// at most `jobs` at a time, and gathers their reports in seed order.
struct SeedPoolSettings {
  unsigned long long firstSeed = 1;
  int seeds = 1;
  int jobs = 1;
  double seconds = 600.0;
  std::string contentDir;
  std::string profile = "full";
  std::string workDir;  // each run leaves its report here until it is read
};

// False with the reasons of the seeds that failed; the reports of the others are kept.
bool PlaySeeds(const SeedPoolSettings& settings, std::vector<SeedReport>& reports, std::string* error);
