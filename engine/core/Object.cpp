/*
 * Gives each Object a slot and generation at construction and retires them at destruction, so
 * stale handles stop resolving; freed slots are reused, latest first.
 */
#include "engine/core/Object.h"

#include <vector>

// Owns the slots that Object::table points into.
struct HandleTable {
  using Slot = Object::Slot;
  static std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
  }
  static void Publish() {
    Object::table = {Slots().data(), static_cast<uint32_t>(Slots().size())};
  }
};

namespace {

using Slot = HandleTable::Slot;
std::vector<Slot>& Slots() { return HandleTable::Slots(); }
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
    // push_back may move the storage, so the table that Resolve reads needs the new pointer and
    // size.
    HandleTable::Publish();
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
  // A handle {5, 1} stops matching once slot 5 reaches generation 2, even after the slot is
  // reused.
  ++slot.generation;
  FreeSlots().push_back(handle.index);
  --liveCount;
}

int Object::LiveCount() { return liveCount; }
