// The save-file reader on any bytes: the NRBF grammar, then the save record's mapping.
// Whatever it is given, it must return a record or an error inside the input, and a record
// it returns must survive a write and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/nrbf/NrbfReader.h"
#include "game/state/SaveRecordCodec.h"

namespace {
volatile size_t observed = 0;  // keeps the results live, so nothing is optimised away
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nrbf::ReadOptions options;
  options.schema = SaveRecordCodec::MemberType;  // so records without member types are read too
  auto document = nrbf::ReadStream(std::span<const uint8_t>(data, size), options);
  if (!document) {
    if (document.error.offset > size || document.error.message.empty()) std::abort();
    observed = observed + document.error.offset;
    return 0;
  }
  observed = observed + document->objects.size();
  auto record = SaveRecordCodec::FromDocument(*document);
  if (!record) {
    observed = observed + record.error.message.size();
    return 0;
  }
  const auto bytes = SaveRecordCodec::Encode(*record);
  auto again = SaveRecordCodec::Decode(bytes);
  if (!again || !(*again == *record) || SaveRecordCodec::Encode(*again) != bytes) std::abort();
  observed = observed + bytes.size();
  return 0;
}
