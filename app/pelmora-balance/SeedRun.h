#pragma once
#include <string>

#include "app/pelmora-balance/SeedReport.h"
#include "game/player/Autopilot.h"

// One seed played by the autopilot, headless, from a first launch, in this process, saving
// into memory: the engine and the game state are process-wide, so runs in parallel need
// processes of their own.
struct SeedRunSettings {
  unsigned long long seed = 1;
  double seconds = 600.0;   // game time
  std::string contentDir;   // the scenes
  std::string profile = "full";  // the autopilot's kind of player: full, frugal or idle
};

// The autopilot profile named `name`; full for any other name.
Autopilot::Profile ProfileNamed(const std::string& name);

// False with the reason when the game cannot start.
bool RunSeed(const SeedRunSettings& settings, SeedReport& report, std::string* error);
