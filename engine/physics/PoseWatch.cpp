/*
 * Records a node's chain of ancestors, then compares the live chain with that record level by
 * level, stopping at the first mismatch.
 */
#include "engine/physics/PoseWatch.h"

#include "engine/core/Node.h"

// The engine's roots have no parent and are never moved, so the chain stops below them.
void PoseWatch::Capture(const Node& node) {
  depth = 0;
  far.clear();
  for (const Node* n = &node; n->GetParent(); n = n->GetParent()) {
    const Link link{n, n->PoseGeneration()};
    // Level 6 goes to far[0], where At looks for it.
    if (depth < inlineLinks) near[depth] = link;
    else far.push_back(link);
    ++depth;
  }
}

template <bool comparePoses>
bool PoseWatch::Differs(const Node& node) const {
  const Node* n = &node;
  for (uint32_t level = 0; level < depth; ++level, n = n->GetParent()) {
    const Link& link = At(level);
    // If the chain got shorter, n is null here and differs from link.node before it is
    // dereferenced.
    if (n != link.node || (comparePoses && n->PoseGeneration() != link.generation)) return true;
  }
  // All captured levels matched; n must now be a root, neither missing nor below further parents.
  return n == nullptr || n->GetParent() != nullptr;
}

bool PoseWatch::Changed(const Node& node) const { return Differs<true>(node); }

bool PoseWatch::Reparented(const Node& node) const { return Differs<false>(node); }
