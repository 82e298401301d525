#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A map from 64-bit keys to 32-bit values in one flat table (open addressing, linear probing),
// for the lookups physics makes many times a step: no allocation per entry, and a lookup
// touches one or two cache lines.
class KeyIndex {
 public:
  static constexpr uint32_t none = UINT32_MAX;  // what Find says of an absent key; never a value

  uint32_t Find(uint64_t key) const;
  void Insert(uint64_t key, uint32_t value);  // the key must be absent
  void Erase(uint64_t key);                   // nothing happens when it is absent
  size_t Size() const { return count; }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t value = none;  // none: an empty slot
  };
  size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift); }
  void Grow();

  std::vector<Slot> slots;
  size_t count = 0;
  int shift = 64;  // 64 - log2 of the table size
};
