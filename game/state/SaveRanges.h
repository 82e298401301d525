#pragma once
#include <string>

#include "game/state/PlayerData.h"

// The range every saved value must lie in before the game uses it: a save edited by hand,
// written by an old version or corrupted within a value's bytes can hold a level of 0 (a
// price of 0 and a free upgrade), a negative price or balance (SpendCoin of a negative
// amount adds money), or a corn kind below 0. The world is checked against the scene's
// worlds by GameController, which knows them.
class SaveRanges {
 public:
  // Levels and rank to 1 or more; progress, money, the equipped style, the world number,
  // remaining prices and carried counts to 0 or more (a count of a kind below 0 to 0). One
  // log line lists what was changed; none when nothing was.
  // Pieces carried past `maxCarried` (the last collected kinds first) are sold as they stand
  // and their value added to the money: rebuilding a stack of millions would keep the game
  // from starting (each piece is a scene object).
  static void BringIntoRange(PlayerData& record);
  static constexpr int32_t maxCarried = 100000;
};
