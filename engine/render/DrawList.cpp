/*
 * Empties the lists between frames, keeping each mesh's batch and its capacity, and counts
 * instances without the silhouettes, grounds or casters.
 */
#include "engine/render/DrawList.h"

void DrawList::Clear() {
  for (auto& [name, batch] : batches) {
    batch.opaque.clear();
    batch.transparent.clear();
    batch.silhouettes.clear();
  }
  water.clear();
  grounds.clear();
  casters.clear();
  shadows.clear();
}

size_t DrawList::InstanceCount() const {
  size_t n = water.size() + shadows.size();
  for (const auto& [name, batch] : batches) n += batch.opaque.size() + batch.transparent.size();
  return n;
}
