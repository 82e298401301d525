#pragma once
#include <vector>

#include "engine/core/Ref.h"

class Node;

// Corn a building keeps for the player (a worker house's yard, an idle storage's holder) is
// a scene object per piece, and its capacity grows with every upgrade level: a building the
// player never visits would gather thousands. Past a building's `storeLimit` the oldest
// pieces go, sold at their worth as the carried stack's limit sells (the money is added
// quietly: there is no sale to watch).
namespace StoredCorn {

inline constexpr int defaultLimit = 500;

// Sells and removes the oldest entries of `stored` (oldest first) until at most `limit` are
// left; entries already gone are dropped. Returns the money added.
int SellOldestPast(std::vector<Ref<Node>>& stored, int limit);

// A building at its limit whose oldest piece is worth `worth` would store a new piece of that
// worth only to sell the oldest: the same money with the same hidden pieces left. This adds
// `worth` and returns true in that case, so the new piece need not be made; otherwise it does
// nothing and returns false.
bool SellInsteadOfStoring(const std::vector<Ref<Node>>& stored, int limit, int worth);

}  // namespace StoredCorn
