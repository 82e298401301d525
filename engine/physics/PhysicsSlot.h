#pragma once
#include <cstdint>

// A component's place in the physics world's tables. A copy starts unplaced, so a cloned
// collider or body registers on its own when it is first enabled.
struct PhysicsSlot {
  int index = -1;
  uint32_t serial = 0;  // creation order in the world, kept across disable and enable
  PhysicsSlot() = default;
  PhysicsSlot(const PhysicsSlot&) {}
  PhysicsSlot& operator=(const PhysicsSlot&) { return *this; }
  bool IsPlaced() const { return index >= 0; }
};
