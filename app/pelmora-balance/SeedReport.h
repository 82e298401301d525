#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What one seed's autopilot run left behind: the state every 10 s of game time, every
// purchase, what was still for sale at the end and every span during which a producer sat full (a worker house or idle storage
// at its capacity, a cart whose load fills the grid it is laid out on). Times are seconds of game time
// since the program started.
struct BalanceSample {
  double time = 0.0;
  long long money = 0;
  int rank = 0;
  int rankProgress = 0;
  long long income = 0;  // money earned over the last minute
  int carried = 0;       // corn pieces on the player's back
  int forSale = 0;       // land, buildings and bridges still to buy, in every world
  long long earned = 0;  // money earned since the start, spending not subtracted
  int world = 0;         // the current world
};

struct BalancePurchase {
  double time = 0.0;
  std::string name;
  std::string kind;  // "land", "building", "upgrade", "style" or "bridge"
  long long price = 0;
};

struct BalanceStall {
  std::string producer;
  std::string kind;  // "workerHouse", "idleStorage" or "cart"
  double start = 0.0;
  double seconds = 0.0;
};

struct SeedReport {
  unsigned long long seed = 0;
  std::vector<BalanceSample> samples;
  std::vector<BalancePurchase> purchases;  // in time order
  std::vector<BalanceStall> stalls;        // in order of their start
  std::vector<std::string> unbought;       // land, buildings, bridges and styles left at the end
  double tutorialDone = -1.0;              // when the tutorial was complete; -1 when it never was
};

nlohmann::ordered_json ToJson(const SeedReport& report);  // keys in the order the report documents them
// False with the reason when `j` is not a seed report.
bool FromJson(const nlohmann::json& j, SeedReport& report, std::string* error);
