/*
 * Numbers objects from one rising counter and a table by key; Reset must size the table before
 * Shared indexes it.
 */
#include "engine/nrbf/ObjectIds.h"

namespace nrbf {

void ObjectIds::Reset(uint32_t sharedKeys) {
  ids.assign(sharedKeys, 0);
  next = 1;
  previousKey = noKey;
  previousId = 0;
}

int32_t ObjectIds::Shared(uint32_t key, bool& isNew) {
  if (key == previousKey) {
    isNew = false;
    return previousId;
  }
  // A number is spent even on a known key: looking up keys 0, 1, 0 gives ids 1, 2, 1, and the next
  // new object gets 4.
  const int32_t candidate = next++;
  int32_t& id = ids[key];
  isNew = id == 0;
  if (isNew) id = candidate;
  previousKey = key;
  previousId = id;
  return id;
}

}  // namespace nrbf
