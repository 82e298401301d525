#include "engine/physics/KeyIndex.h"

#include <cassert>

uint32_t KeyIndex::Find(uint64_t key) const {
  if (slots.empty()) return none;
  const size_t mask = slots.size() - 1;
  for (size_t i = Home(key);; i = (i + 1) & mask) {
    const Slot& slot = slots[i];
    if (slot.value == none) return none;
    if (slot.key == key) return slot.value;
  }
}

void KeyIndex::Insert(uint64_t key, uint32_t value) {
  assert(value != none);
  if ((count + 1) * 4 > slots.size() * 3) Grow();
  const size_t mask = slots.size() - 1;
  size_t i = Home(key);
  while (slots[i].value != none) {
    assert(slots[i].key != key);
    i = (i + 1) & mask;
  }
  slots[i] = {key, value};
  ++count;
}

// Later entries of the same run move back into the gap, so no lookup ever needs tombstones.
void KeyIndex::Erase(uint64_t key) {
  if (slots.empty()) return;
  const size_t mask = slots.size() - 1;
  size_t gap = Home(key);
  while (slots[gap].value != none && slots[gap].key != key) gap = (gap + 1) & mask;
  if (slots[gap].value == none) return;
  for (size_t i = (gap + 1) & mask; slots[i].value != none; i = (i + 1) & mask) {
    const size_t home = Home(slots[i].key);
    // The entry may fill the gap only if its home does not lie cyclically in (gap, i].
    const bool homeAfterGap = gap <= i ? (home > gap && home <= i) : (home > gap || home <= i);
    if (homeAfterGap) continue;
    slots[gap] = slots[i];
    gap = i;
  }
  slots[gap] = Slot{};
  --count;
}

void KeyIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots);
  const size_t size = old.empty() ? 16 : old.size() * 2;
  slots.assign(size, Slot{});
  shift = 64;
  for (size_t s = size; s > 1; s >>= 1) --shift;
  count = 0;
  for (const Slot& slot : old)
    if (slot.value != none) Insert(slot.key, slot.value);
}
