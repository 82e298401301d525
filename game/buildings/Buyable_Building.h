#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/PayableBuilding.h"
#include "game/state/RankLockedBuilding.h"

// A building: its construction pieces appear in proportion to the share paid, it pops when
// it opens, and it may stay locked (showing `rankObj`) until the player reaches `rankToOpen`.
// While the lock shows it is listed in GameController::rankBuildings, whose rank check
// unlocks it after a rank-up.
class Buyable_Building : public BuyableObject, public PayableBuilding, public RankLockedBuilding {
  PEL_COMPONENT(Buyable_Building, BuyableObject)
  PEL_IMPLEMENTS(PayableBuilding, RankLockedBuilding)

  std::vector<Ref<Node>> buildObjs;  // construction pieces, shown as the price is paid
  int rankToOpen = 0;                // the rank from which it can be bought
  Ref<Node> rankObj;                 // the rank-lock look; absent: no rank lock
  Ref<Node> offObj;                  // shown once the rank is reached
  Ref<WorldText> rankTxt;            // shows rankToOpen

  void Start() override;  // pieces and rank lock before the first frame

  bool CanOpenNow(bool _new) override;
  void SpendCoinToOpen(int _count) override;
  void StorePrice() override { BuyableObject::StorePrice(); }
  void SetCorns() override;
  void SetText() override;  // "0", or the plain remaining price
  void CheckRank() override;
  int RankToOpen() const override { return rankToOpen; }

  // How many of `pieces` construction pieces a price paid down to `remaining` of `full` shows.
  static int PiecesShown(int remaining, int full, int pieces);

  void Reflect(FieldVisitor& v) override;

 private:
  bool opened = false;  // found open (restored or paid); the opening effects have run or are moot
};
