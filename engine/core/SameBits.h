#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

// Bitwise equality, for caches and early returns: -0 and 0 differ and a NaN equals itself, so
// a value that passes is exactly the one stored. T must be a plain value without padding.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  if constexpr (sizeof(T) <= 16 || sizeof(T) % sizeof(uint64_t) != 0) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;  // small: the compiler compares it in a load or two
  } else {
    // Larger ones word by word with an early exit, where memcmp would be a call.
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    for (size_t i = 0; i < sizeof(T); i += sizeof(uint64_t)) {
      uint64_t u, v;
      std::memcpy(&u, x + i, sizeof(u));
      std::memcpy(&v, y + i, sizeof(v));
      if (u != v) return false;
    }
    return true;
  }
}
