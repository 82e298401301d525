// The pair table's own bookkeeping: each collider lists the places of its pairs, and a pair
// removed from the middle of such a list moves the last one into its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/ContactPairs.h"

namespace {

ContactPairs::Side SideOf(int proxy) { return {proxy, static_cast<uint32_t>(proxy + 1), Handle{}}; }

// Collider 0 touches 1 to 5; the pairs with 1 and then 4 end from the middle of 0's list
// (4's entry having been moved into 1's place meanwhile). What is left of 0's list must be
// exactly its remaining partners.
TEST(ContactPairs, PairsEndedFromTheMiddleOfAListLeaveTheRestOfItIntact) {
  ContactPairs pairs;
  std::vector<PairEvent> exits;
  const auto touchAll = [&](std::initializer_list<int> others) {
    pairs.BeginStep();
    for (int other : others) pairs.Touch(SideOf(0), SideOf(other), PairKind::contact, {}, exits);
  };
  touchAll({1, 2, 3, 4});
  touchAll({2, 3, 4});
  pairs.EndUntouched(1, exits);
  pairs.Touch(SideOf(0), SideOf(5), PairKind::contact, {}, exits);
  touchAll({2, 3, 5});
  pairs.EndUntouched(4, exits);
  EXPECT_EQ(pairs.ContactCount(), 3u);

  std::vector<int> partners;
  pairs.RemoveAll(0, exits, partners);
  std::sort(partners.begin(), partners.end());
  EXPECT_EQ(partners, (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(pairs.ContactCount(), 0u);
}

}  // namespace
