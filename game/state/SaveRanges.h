#pragma once
#include <cstdint>
#include <string>

#include "game/state/PlayerData.h"
#include "game/state/SaveTable.h"

// The range every saved value must lie in before the game uses it, from the save table's range
// column: a save edited by hand, written by an old version or corrupted within a value's bytes
// can hold a level of 0 (a free upgrade) or of two billion (a holder of millions of pieces, each
// a scene object), a negative price or balance (SpendCoin of a negative amount adds money), a
// corn kind below 0 or a dictionary of a million entries. The world is checked against the
// scene's worlds by GameController, which knows them.
class SaveRanges {
 public:
  // Numbers are clamped into their range; list items and dictionary entries whose number or key
  // lies outside it are left out, and so are entries past the most a collection may hold.
  // Carried pieces past `maxCarried` in all (the last collected kinds first) are sold as they
  // stand and their value added to the money. One log line for each value changed (for a
  // collection, one for each kind of fault); none when nothing was.
  static void BringIntoRange(PlayerData& record);

  // `value` in `range`; a value outside it gets the log line naming `what`.
  static int32_t Clamp(const std::string& what, int32_t value, SaveTable::Range range);
  // The log line for a change to a saved value.
  static void Report(const std::string& change);

  static constexpr int32_t maxCarried = SaveTable::maxCarried;
};
