#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "engine/physics/KeyIndex.h"

namespace {

// Keys that crowd into few home slots make long runs, so erasing from the middle of a run has
// to move the right entries back; the table must then agree with a plain map on every key.
TEST(KeyIndex, AgreesWithAPlainMapThroughInsertsAndErases) {
  std::mt19937 rng(5);
  KeyIndex index;
  std::unordered_map<uint64_t, uint32_t> reference;
  for (int round = 0; round < 20000; ++round) {
    const uint64_t key = (uint64_t(rng() % 64) << 32) | (rng() % 48);
    const auto it = reference.find(key);
    if (it == reference.end()) {
      index.Insert(key, uint32_t(round));
      reference.emplace(key, uint32_t(round));
    } else if (rng() % 2) {
      index.Erase(key);
      reference.erase(it);
    }
    if (round % 997 != 0) continue;
    for (uint64_t probe = 0; probe < 64 * 48; ++probe) {
      const uint64_t k = ((probe / 48) << 32) | (probe % 48);
      const auto found = reference.find(k);
      ASSERT_EQ(index.Find(k), found == reference.end() ? KeyIndex::none : found->second) << "round " << round;
    }
  }
  EXPECT_EQ(index.Size(), reference.size());
}

TEST(KeyIndex, KeyZeroAndErasingAnAbsentKeyAreOrdinary) {
  KeyIndex index;
  EXPECT_EQ(index.Find(0), KeyIndex::none);
  index.Erase(7);
  index.Insert(0, 3);
  EXPECT_EQ(index.Find(0), 3u);
  index.Erase(0);
  EXPECT_EQ(index.Find(0), KeyIndex::none);
  EXPECT_EQ(index.Size(), 0u);
}

}  // namespace
