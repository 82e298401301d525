#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "engine/nrbf/NrbfDocument.h"
#include "engine/nrbf/Result.h"

namespace nrbf {

// Limits on what a stream may ask of the reader.
struct ReadOptions {
  int maxNesting = 32;  // records defined inside the values of other records
  int maxChain = 64;    // objects on one path of references and inline records
  // A save file ends at its MessageEnd. Generic use may read the first stream of a longer
  // file instead (as .NET's deserializer does); Document::end then says where it stopped.
  bool allowTrailingBytes = false;
  // Member types for class records that carry none (SystemClassWithMembers and
  // ClassWithMembers, which a serializer set to write types only when needed produces):
  // fills `type` for a member it knows and returns true. Without it such records are refused.
  std::function<bool(std::string_view className, std::string_view member, TypeSpec& type)> schema;
};

// Reads one whole MS-NRBF stream: header, records, MessageEnd, nothing after it. The
// file is outside input: nothing it names is created or looked up, no count read from it
// allocates more than the rest of the file could hold, and every fault ends the read with
// the byte offset and what is wrong.
Result<Document> ReadStream(std::span<const uint8_t> bytes, const ReadOptions& options = {});

}  // namespace nrbf
