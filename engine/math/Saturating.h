#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// 32-bit game numbers (money, rank, levels, prices) computed without wrapping: a result
// past either end of the range stops there. The arguments may be any 64-bit values.
namespace Saturating {

constexpr int32_t ToInt(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

constexpr int32_t Add(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  return ToInt(sum);
}

constexpr int32_t Mul(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product))
    return (a < 0) != (b < 0) ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  return ToInt(product);
}

// Rounded toward zero; NaN is 0.
constexpr int32_t FromDouble(double v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp<double>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace Saturating
