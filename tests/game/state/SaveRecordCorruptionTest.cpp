// Damaged save files: every cut and every single changed byte of a real save either fails
// with an error inside the file or yields a record; never a crash, a hang or a read out of
// bounds (this also runs under ASan and UBSan).
#include <gtest/gtest.h>

#include "game/state/SaveRecordCodec.h"
#include "tests/game/state/SaveSamples.h"

namespace {

// Decodes and checks the outcome is clean; true if a record came out.
bool DecodesCleanly(const std::vector<uint8_t>& bytes) {
  auto result = SaveRecordCodec::Decode(bytes);
  if (result) return true;
  EXPECT_LE(result.error.offset, bytes.size());
  EXPECT_FALSE(result.error.message.empty());
  return false;
}

TEST(SaveRecordCorruption, EveryCutFails) {
  const auto bytes = save_samples::Bytes("serializer_playerdata_populated.bin");
  ASSERT_GT(bytes.size(), 4000u);
  for (size_t n = 0; n < bytes.size(); ++n) {
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_FALSE(DecodesCleanly(cut)) << "a file cut at " << n << " was read";
  }
}

TEST(SaveRecordCorruption, EverySingleChangedByteFailsOrYieldsARecord) {
  const auto original = save_samples::Bytes("serializer_playerdata_populated.bin");
  int read = 0, refused = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    for (uint8_t change : {uint8_t{0x01}, uint8_t{0xFF}}) {  // a low bit; every bit
      auto bytes = original;
      bytes[i] ^= change;
      (DecodesCleanly(bytes) ? read : refused)++;
    }
  }
  // Values (counts, levels, the date) change freely; structure bytes do not.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
