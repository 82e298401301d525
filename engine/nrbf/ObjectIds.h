#pragma once
#include <cstdint>
#include <vector>

namespace nrbf {

// Numbers objects and libraries the way .NET's serializer does, so a stream written record
// by record carries the same ids as its own: one counter, advanced by every lookup except a
// repeat lookup of the object looked up just before (which is how ids come to have gaps).
// An object met in several places is looked up by a key of the caller's; an object met
// once only (a struct, a string, most records of a fixed shape) needs none.
class ObjectIds {
 public:
  void Reset(uint32_t sharedKeys);  // a new stream; keys 0 .. sharedKeys-1
  int32_t Shared(uint32_t key, bool& isNew);
  int32_t Unique() {
    previousKey = noKey;
    previousId = next;
    return next++;
  }

 private:
  static constexpr uint32_t noKey = ~0u;
  std::vector<int32_t> ids;  // by key; 0 until looked up
  int32_t next = 1;
  uint32_t previousKey = noKey;
  int32_t previousId = 0;
};

}  // namespace nrbf
