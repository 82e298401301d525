/*
 * Brings the values of a save record into range in place, gathering the changes for a single log
 * line. Order matters: negative money and counts are raised to 0 first, and only then are carried
 * pieces past the limit turned into money.
 */
#include "game/state/SaveRanges.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"

namespace {

// Collects the changes for the one log line.
class Clamp {
 public:
  void AtLeast(const char* name, int32_t& value, int32_t lowest) {
    if (value >= lowest) return;
    changes.push_back(std::string(name) + " " + std::to_string(value) + " -> " + std::to_string(lowest));
    value = lowest;
  }
  void Note(std::string what) { changes.push_back(std::move(what)); }
  void Count(const std::string& what, int count) {
    if (count > 0) changes.push_back(std::to_string(count) + " " + what);
  }
  void Report() const {
    if (changes.empty()) return;
    std::string line = "Save values out of range, brought into range:";
    for (size_t i = 0; i < changes.size(); ++i) line += (i ? ", " : " ") + changes[i];
    Debug::Log(line);
  }

 private:
  std::vector<std::string> changes;
};

int Prices(SaveDictionary<std::string, int32_t>& buildings) {
  int changed = 0;
  // Writing through the loop's reference leaves the dictionary's Version alone; operator[] would
  // advance it.
  for (auto& [key, price] : buildings) {
    if (price >= 0) continue;
    price = 0;
    ++changed;
  }
  return changed;
}

int Counts(SaveDictionary<int32_t, int32_t>& corns) {
  int changed = 0;
  for (auto& [kind, count] : corns) {
    // A zero count passes whatever its kind, so it adds nothing to the log. After this loop a
    // count above 0 has a kind of 0 or more.
    if (count == 0 || (count > 0 && kind >= 0)) continue;
    count = 0;
    ++changed;
  }
  return changed;
}

// Pieces past the carried limit are sold as they stand (a pickup of kind k is worth 2k + 2),
// so a save claiming a stack too big to rebuild keeps the player's value without the wait.
struct Excess {
  int64_t pieces = 0;
  int64_t money = 0;
};
Excess SellOverLimit(SaveDictionary<int32_t, int32_t>& corns, int64_t limit) {
  Excess sold;
  int64_t kept = 0;
  for (auto& [kind, count] : corns) {
    // With a limit of 100000, 70000 pieces of kind 0 stay, and of 50000 of kind 1 only 30000 fit;
    // the other 20000 sell for 4 each, 80000 in all. std::clamp needs count to be 0 or more, so
    // Counts has to run first.
    const int64_t keep = std::clamp<int64_t>(limit - kept, 0, count);
    const int64_t over = count - keep;
    kept += keep;
    if (over == 0) continue;
    sold.pieces += over;
    sold.money += over * (2 * static_cast<int64_t>(kind) + 2);
    count = static_cast<int32_t>(keep);
  }
  return sold;
}

}  // namespace

void SaveRanges::BringIntoRange(PlayerData& d) {
  Clamp c;
  c.AtLeast("world", d.world, 0);
  c.AtLeast("rank", d.rank, 1);
  c.AtLeast("rankProgress", d.rankProgress, 0);
  c.AtLeast("money", d.money, 0);
  c.AtLeast("masterMove", d.masterMove, 0);
  c.AtLeast("lvl_PunchPower", d.lvl_PunchPower, 1);
  c.AtLeast("lvl_PlayerSpeed", d.lvl_PlayerSpeed, 1);
  c.AtLeast("lvl_IdleCornSpeed", d.lvl_IdleCornSpeed, 1);
  c.AtLeast("lvl_IdleCornMax", d.lvl_IdleCornMax, 1);
  c.AtLeast("lvl_workerSpeed", d.lvl_workerSpeed, 1);
  c.AtLeast("lvl_workerMax", d.lvl_workerMax, 1);
  c.AtLeast("lvl_workerPower", d.lvl_workerPower, 1);
  c.AtLeast("lvl_workerHouseMax", d.lvl_workerHouseMax, 1);
  c.AtLeast("lvl_magnet", d.lvl_magnet, 1);
  if (d.buildings) c.Count("building prices below 0 -> 0", Prices(*d.buildings));
  if (d.collectdCorns) {
    c.Count("carried counts below 0 or of kinds below 0 -> 0", Counts(*d.collectdCorns));
    const Excess sold = SellOverLimit(*d.collectdCorns, maxCarried);
    if (sold.pieces > 0) {
      // A balance of 2147483000 plus 1000 sold stops at 2147483647, while the note still names the
      // full 1000.
      d.money = static_cast<int32_t>(std::min<int64_t>(int64_t(d.money) + sold.money, INT32_MAX));
      c.Note(std::to_string(sold.pieces) + " carried pieces over " + std::to_string(maxCarried) + " sold for " +
             std::to_string(sold.money));
    }
  }
  c.Report();
}
