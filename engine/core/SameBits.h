#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

// Bitwise equality, for caches and early returns: -0 and 0 differ and a NaN equals itself, so
// a value that passes is exactly the one stored. T must be a plain value without padding.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  if constexpr (sizeof(T) % sizeof(uint32_t) == 0) {
    // Word by word: the values compared are often just built, field by field, on the stack,
    // and wide loads of them (memcmp, vectors) would wait for those narrow stores to land.
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    for (size_t i = 0; i < sizeof(T); i += sizeof(uint32_t)) {
      uint32_t u, v;
      std::memcpy(&u, x + i, sizeof(u));
      std::memcpy(&v, y + i, sizeof(v));
      if (u != v) return false;
    }
    return true;
  } else {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
}
