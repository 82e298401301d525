#pragma once
#include <cstdint>

// The one seeded random service: every random draw of the game goes through it, so runs
// with the same seed repeat exactly. Integer ranges include the lower bound and exclude
// the upper; float ranges include both.
class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);        // min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float Value();                                        // [0, 1], both included
  static uint32_t NextUInt();

 private:
  static inline uint64_t state[2] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull};
};
