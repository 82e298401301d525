/*
 * Checks the bounds of random ranges and that a seed fixes the sequence drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

TEST(Random, IntegerRangesExcludeTheUpperBoundAndFloatRangesIncludeBoth) {
  Random::InitState(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    // Integer draws give 1, 2 or 3; both ends must turn up within the 10000 rounds.
    const int v = Random::Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    sawLow |= v == 1;
    sawHigh |= v == 3;
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  Random::InitState(42);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), a[static_cast<size_t>(i)]);
}
