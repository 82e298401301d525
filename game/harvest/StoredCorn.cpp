/*
 * Keeps a building's stored corn within its limit by turning the surplus into player money.
 * SellOldestPast trims a list that has grown too long, and SellInsteadOfStoring avoids making a
 * piece at all; both pay through Credit.
 */
#include "game/harvest/StoredCorn.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/math/Saturating.h"
#include "game/harvest/Collectibles.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

namespace StoredCorn {

namespace {

int Credit(int64_t money) {
  if (money == 0) return 0;
  GameMaster::money = Saturating::Add(GameMaster::money, money);
  if (GameController::_instance) GameController::_instance->RefreshMoneyText(false);
  // The player receives the full 64-bit sum; only the returned figure is capped to fit an int.
  return static_cast<int>(std::min<int64_t>(money, INT32_MAX));
}

}  // namespace

int SellOldestPast(std::vector<Ref<Node>>& stored, int limit) {
  // A negative limit counts as 0 and sells everything. With 503 stored and a limit of 500, entries
  // 0 to 2 go.
  const size_t keep = static_cast<size_t>(std::max(limit, 0));
  if (stored.size() <= keep) return 0;
  const size_t over = stored.size() - keep;
  int64_t money = 0;
  for (size_t i = 0; i < over; ++i) {
    Node* piece = stored[i].Get();
    if (!piece) continue;
    if (const auto* corn = piece->GetComponent<Collectibles>()) money += std::max(corn->value, 0);
    Destroy(piece);
  }
  stored.erase(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(over));
  return Credit(money);
}

bool SellInsteadOfStoring(const std::vector<Ref<Node>>& stored, int limit, int worth) {
  // A positive limit equal to the size also guarantees that front() has an element.
  if (limit <= 0 || stored.size() != static_cast<size_t>(limit)) return false;
  const Node* oldest = stored.front().Get();
  const auto* corn = oldest ? oldest->GetComponent<Collectibles>() : nullptr;
  if (!corn || corn->value != worth) return false;
  Credit(std::max(worth, 0));
  return true;
}

}  // namespace StoredCorn
