#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

// Bitwise equality, for caches and early returns: -0 and 0 differ and a NaN equals itself, so
// a value that passes is exactly the one stored. T must be a plain value without padding.
template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  // Word by word with an early exit: memcmp is a call, and wide vector loads of a value just
  // built on the stack would wait for its narrow stores to land.
  using Word = std::conditional_t<sizeof(T) % sizeof(uint64_t) == 0, uint64_t, uint32_t>;
  if constexpr (sizeof(T) % sizeof(uint32_t) == 0) {
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    for (size_t i = 0; i < sizeof(T); i += sizeof(Word)) {
      Word u, v;
      std::memcpy(&u, x + i, sizeof(u));
      std::memcpy(&v, y + i, sizeof(v));
      if (u != v) return false;
    }
    return true;
  } else {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
}
