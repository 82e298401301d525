#pragma once
#include <array>
#include <cstdint>
#include <vector>

class Node;

// Remembers the chain of a node and its ancestors with each one's pose generation, so that a
// collider at rest can tell cheaply whether anything moved it: a generation changes with every
// change of that node's local pose or parent, so equal generations all the way up mean the same
// world pose. Chains of any depth are watched; the first levels are kept inline, since most
// colliders hang a few levels below the root.
class PoseWatch {
 public:
  void Capture(const Node& node);
  bool Changed(const Node& node) const;     // moved, rotated, scaled or re-parented since Capture
  bool Reparented(const Node& node) const;  // its chain of ancestors is not the captured one

 private:
  struct Link {
    const Node* node = nullptr;
    uint64_t generation = 0;
  };
  static constexpr uint32_t inlineLinks = 6;
  const Link& At(uint32_t level) const { return level < inlineLinks ? near[level] : far[level - inlineLinks]; }
  template <bool comparePoses>
  bool Differs(const Node& node) const;

  uint32_t depth = 0;
  std::array<Link, inlineLinks> near{};
  std::vector<Link> far;  // the levels past the inline ones
};
