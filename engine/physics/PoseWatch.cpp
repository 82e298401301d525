/*
 * Records the local pose of a node and its ancestors, then walks the chain again and compares it
 * link by link.
 */
#include "engine/physics/PoseWatch.h"

#include "engine/core/Node.h"

// The engine's roots have no parent and are never moved, so the chain stops below them.
void PoseWatch::Capture(const Node& node) {
  depth = 0;
  tooDeep = false;
  for (const Node* n = &node; n && n->GetParent(); n = n->GetParent()) {
    // Eight links still fit; only a ninth gets here.
    if (depth == maxDepth) {
      tooDeep = true;
      return;
    }
    links[depth++] = {n, n->LocalPosition(), n->LocalRotation(), n->LocalScale()};
  }
}

bool PoseWatch::Changed(const Node& node) const {
  if (tooDeep) return true;
  const Node* n = &node;
  for (int i = 0; i < depth; ++i, n = n->GetParent()) {
    const Link& link = links[size_t(i)];
    // The node is compared first: in a chain that got shorter n is null here, and this test
    // returns before n is read.
    if (n != link.node || n->LocalPosition() != link.position || n->LocalRotation() != link.rotation ||
        n->LocalScale() != link.scale)
      return true;
  }
  // All links matched, so n must now be a root; otherwise the top of the chain was detached or put
  // under a new parent.
  return n == nullptr || n->GetParent() != nullptr;
}

bool PoseWatch::Reparented(const Node& node) const {
  if (tooDeep) return true;
  const Node* n = &node;
  for (int i = 0; i < depth; ++i, n = n->GetParent())
    if (n != links[size_t(i)].node) return true;
  return n == nullptr || n->GetParent() != nullptr;
}
