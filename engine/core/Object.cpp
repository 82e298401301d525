#include "engine/core/Object.h"

#include <vector>

namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 is never handed out, so a zero handle always resolves to nothing.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
int liveCount = 0;

Handle Acquire(Object* object) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = object;
  ++liveCount;
  return {index, slots[index].generation};
}

}  // namespace

Object::Object() : handle(Acquire(this)) {}
Object::Object(const Object&) : handle(Acquire(this)) {}

Object::~Object() {
  Slot& slot = Slots()[handle.index];
  slot.object = nullptr;
  ++slot.generation;
  FreeSlots().push_back(handle.index);
  --liveCount;
}

Object* Object::Resolve(Handle h) {
  const auto& slots = Slots();
  if (h.index == 0 || h.index >= slots.size()) return nullptr;
  const Slot& slot = slots[h.index];
  return slot.generation == h.generation ? slot.object : nullptr;
}

int Object::LiveCount() { return liveCount; }
