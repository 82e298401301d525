#pragma once
#include <cstdint>

// A generation-checked id for engine objects. A stale id resolves to nothing, which is how
// handles learn that their target was destroyed.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

class Component;
class Node;

// Base of everything a Ref<T> can point at: nodes, components, materials.
// Copying an object gives the copy its own new id.
class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }  // an object keeps its own id
  virtual ~Object();

  Handle GetHandle() const { return handle; }
  // What the object is, without dynamic_cast: null unless it is one.
  virtual Node* AsNode() { return nullptr; }
  virtual Component* AsComponent() { return nullptr; }
  static Object* Resolve(Handle h);  // nullptr when the object is gone
  static int LiveCount();            // objects alive right now, for leak checks in tests

 private:
  // The id table as Resolve reads it: slot i holds the object with index i and the generation
  // its current id carries. Slot 0 is never handed out and its generation never matches a
  // zero handle. Constant-initialised, so it is usable before any dynamic initialisation.
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  struct Table {
    Slot* slots = nullptr;
    uint32_t size = 0;
  };
  static Table table;
  friend struct HandleTable;

  Handle handle;
};

constinit inline Object::Table Object::table{};

// Every Ref<T> resolves through here, so it stays in the header.
inline Object* Object::Resolve(Handle h) {
  if (h.index >= table.size) return nullptr;
  const Slot& slot = table.slots[h.index];
  return slot.generation == h.generation ? slot.object : nullptr;
}
