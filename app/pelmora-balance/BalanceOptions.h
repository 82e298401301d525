#pragma once
#include <string>

// The command line of `pelmora-balance`.
struct BalanceOptions {
  int seeds = 8;
  double hours = 3.0;
  unsigned long long firstSeed = 1;
  int jobs = 0;  // 0: one per core
  std::string outDir;
  std::string profile = "full";  // full, frugal or idle: the kind of player the autopilot plays

  double Seconds() const { return hours * 3600.0; }
};

// Parses argv; on a bad flag prints the reason and usage and returns the exit code 2.
// Returns 0 with `exitNow` set for --help.
int ParseBalanceOptions(int argc, char** argv, BalanceOptions& options, bool& exitNow);
