/*
 * Expands a 64-bit seed into two state words, then derives integer and float draws from the upper
 * 32 bits of a generator step.
 */
#include "engine/core/Random.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
  state[0] = SplitMix(seed);
  // The first call advanced seed through its reference, so the two words differ.
  state[1] = SplitMix(seed);
}

// xoroshiro128+: small, fast and the same on every platform (unlike <random>'s distributions).
uint32_t Random::NextUInt() {
  const uint64_t s0 = state[0];
  uint64_t s1 = state[1];
  const uint64_t result = s0 + s1;
  s1 ^= s0;
  state[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state[1] = Rotl(s1, 37);
  return static_cast<uint32_t>(result >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range consumes no draw, leaving the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply and shift scale the draw into the span: Range(0, 10) with a draw of 0x80000000 gives
  // 5.
  return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

float Random::Value() {
  // A float holds 24 bits exactly, so the largest draw divides to exactly 1.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}
