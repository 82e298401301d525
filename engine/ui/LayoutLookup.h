#pragma once
#include <cstdint>

#include "engine/core/Node.h"

// Counts the layout's components (UIRect, Canvas, CanvasScaler) made, cloned and freed
// anywhere: a member of each of them, so no constructor can forget it.
class LayoutComponentMark {
 public:
  static uint64_t Changes() { return changes; }
  LayoutComponentMark() { ++changes; }
  LayoutComponentMark(const LayoutComponentMark&) { ++changes; }
  LayoutComponentMark& operator=(const LayoutComponentMark&) = default;
  ~LayoutComponentMark() { ++changes; }

 private:
  static inline uint64_t changes = 0;
};

// node->GetComponent<T>() for a layout component T, kept while it still holds: the same node,
// no layout component made or freed since, and the one found not queued for destruction.
// A node at the address of a freed one carries only components made after it, which the
// count sees, so a kept lookup never answers for the wrong node.
template <class T>
class LayoutLookup {
 public:
  T* Find(const Node* on) {
    if (on == node && seen == LayoutComponentMark::Changes() && !(found && found->IsDestroyQueued())) return found;
    node = on;
    seen = LayoutComponentMark::Changes();
    found = on ? on->GetComponent<T>() : nullptr;
    return found;
  }
  // Whether the one found is queued for destruction; only while no layout component was freed
  // since the last Find, which may have freed it.
  bool FoundIsQueued() const { return found && found->IsDestroyQueued(); }
  T* Found() const { return found; }  // as of the last Find

 private:
  const Node* node = nullptr;
  uint64_t seen = 0;
  T* found = nullptr;
};
