// The save record's list and dictionary keep what .NET's List<T> and Dictionary<K,V> write.
#include <gtest/gtest.h>

#include <string>

#include "game/state/SaveDictionary.h"
#include "game/state/SaveList.h"

namespace {

// Checks the bookkeeping that the two collections carry besides their contents: a list's capacity,
// a dictionary's bucket count and the version of both. Small sequences of changes pin down when
// each number moves and when it stays. FromParts is the way in for stored parts: it takes the
// contents, a size and a version, and yields nothing when they contradict each other.
TEST(SaveList, CapacityStartsAtZeroThenFourThenDoubles) {
  SaveList<int32_t> list;
  EXPECT_EQ(list.Capacity(), 0);
  std::vector<int32_t> capacities;
  for (int i = 0; i < 17; ++i) {
    list.push_back(i);
    capacities.push_back(list.Capacity());
  }
  // Index i holds the capacity after i + 1 pushes, so the steps fall on the 5th, 9th and 17th
  // push. Growing adds nothing to the version, which ends at one per push.
  EXPECT_EQ(capacities.front(), 4);
  EXPECT_EQ(capacities[4], 8);
  EXPECT_EQ(capacities[8], 16);
  EXPECT_EQ(capacities[16], 32);
  EXPECT_EQ(list.Version(), 17);
}

TEST(SaveList, EveryChangeAdvancesTheVersionAndClearKeepsTheSlots) {
  SaveList<int32_t> list{5, 6, 7};
  // The initializer counts as three pushes. Set makes it 4, the successful Remove 5 and clear 6;
  // removing the absent 42 changes nothing.
  EXPECT_EQ(list.Version(), 3);
  list.Set(0, 9);
  EXPECT_TRUE(list.Remove(6));
  EXPECT_FALSE(list.Remove(42));
  EXPECT_EQ(list.Version(), 5);
  EXPECT_EQ(std::vector<int32_t>(list.begin(), list.end()), (std::vector<int32_t>{9, 7}));
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.Version(), 6);
  EXPECT_EQ(list.Capacity(), 4);
  EXPECT_EQ(list.Items()[0], 9);  // as .NET leaves a List<int>'s slots after Clear
  // The old 9 still lies in slot 0, so a search must stop at the size and not at the capacity.
  EXPECT_FALSE(list.Contains(9));
}

TEST(SaveList, FromPartsRefusesACountOutsideTheCapacity) {
  EXPECT_FALSE(SaveList<int32_t>::FromParts({1, 2}, 3, 0));
  EXPECT_FALSE(SaveList<int32_t>::FromParts({1, 2}, -1, 0));
  // The vector is the whole slot array and the count says how many slots are in use: 4 slots, 2
  // items. The version is taken over as given.
  auto list = SaveList<int32_t>::FromParts({1, 2, 3, 4}, 2, 7);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 2u);
  EXPECT_EQ(list->Capacity(), 4);
  EXPECT_EQ(list->Version(), 7);
}

TEST(SaveDictionary, HashSizeGrowsByTheDotNetPrimeRule) {
  SaveDictionary<int32_t, int32_t> dict;
  EXPECT_EQ(dict.HashSize(), 0);
  std::vector<int32_t> sizes;
  for (int i = 0; i < 1000; ++i) {
    dict.Add(i, i);
    if (sizes.empty() || sizes.back() != dict.HashSize()) sizes.push_back(dict.HashSize());
  }
  // A full table moves to the first listed prime of at least twice its size: 3 gives 6, then 7.
  // From 37 the target is 74 and the result 89, not 79, so searching for the next prime would be
  // wrong.
  EXPECT_EQ(sizes, (std::vector<int32_t>{3, 7, 17, 37, 89, 197, 431, 919, 1931}));
  dict.clear();
  EXPECT_EQ(dict.HashSize(), 1931);  // never shrinks
}

TEST(SaveDictionary, KeepsInsertionOrder) {
  SaveDictionary<std::string, int32_t> dict;
  for (const char* key : {"Silo", "Farm", "Mill", "Barn"}) dict[key] = 1;
  dict.erase("Farm");
  dict["Farm"] = 2;
  std::vector<std::string> keys;
  for (const auto& [key, value] : dict) keys.push_back(key);
  // A key that is erased and added again goes to the end, not back to its former place.
  EXPECT_EQ(keys, (std::vector<std::string>{"Silo", "Mill", "Barn", "Farm"}));
  EXPECT_EQ(dict.find("Farm")->second, 2);
  EXPECT_EQ(dict.find("Gone"), dict.end());
}

TEST(SaveDictionary, VersionCountsInsertsOverwritesRemovalsAndClears) {
  SaveDictionary<int32_t, int32_t> dict;
  dict[3] += 1;  // insert
  dict[3] += 1;  // overwrite
  EXPECT_FALSE(dict.Add(3, 9));
  EXPECT_TRUE(dict.Add(4, 9));
  // Insert, overwrite and the new key 4 count one each; the refused Add of 3 counts nothing and
  // leaves its value alone.
  EXPECT_EQ(dict.Version(), 3);
  dict.erase(4);
  dict.clear();
  dict.clear();  // empty: no change
  EXPECT_EQ(dict.Version(), 5);
  EXPECT_EQ(dict.HashSize(), 3);
}

TEST(SaveDictionary, FromPartsRebuildsAsDotNetDoes) {
  auto grown = SaveDictionary<int32_t, int32_t>::FromParts({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 3, 11);
  ASSERT_TRUE(grown);
  EXPECT_EQ(grown->HashSize(), 7);  // the fourth entry grows the buckets
  EXPECT_EQ(grown->Version(), 11);
  auto ignored = SaveDictionary<int32_t, int32_t>::FromParts({{1, 1}}, 0, 4);
  ASSERT_TRUE(ignored);
  EXPECT_TRUE(ignored->empty());  // no buckets: .NET ignores the pairs
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_FALSE((SaveDictionary<int32_t, int32_t>::FromParts({{1, 1}, {1, 2}}, 3, 0)));
  EXPECT_FALSE((SaveDictionary<int32_t, int32_t>::FromParts({}, -3, 0)));
}

// A file may hold any version; the next change wraps it as .NET's unchecked counter does.
TEST(SaveCollections, AVersionAtInt32MaxWrapsOnTheNextChange) {
  // Two spare slots let the push fit without growing. Signed overflow is undefined in C++, so a
  // plain increment of an int32_t could not be relied on to wrap here.
  auto list = SaveList<int32_t>::FromParts({1, 2, 0, 0}, 2, INT32_MAX);
  ASSERT_TRUE(list);
  list->push_back(3);
  EXPECT_EQ(list->Version(), INT32_MIN);
  auto dict = SaveDictionary<int32_t, int32_t>::FromParts({{1, 2}}, 3, INT32_MAX);
  ASSERT_TRUE(dict);
  (*dict)[1] += 1;
  EXPECT_EQ(dict->Version(), INT32_MIN);
}

}  // namespace
