/*
 * Requires SaveRecordWriter to produce the same bytes as GraphSaveEncoder for a range of record
 * shapes, and the same bytes as the sample files. Streamed and ThroughGraph run one record through
 * the two encoders, and Records supplies functions that build the records. The last test keeps a
 * single writer across several saves, where what Write returns is valid only until the next call.
 */
#include "game/state/SaveRecordWriter.h"

#include <gtest/gtest.h>

#include <functional>

#include <fmt/format.h>

#include "game/state/GameMaster.h"
#include "tests/game/state/GraphSaveEncoder.h"
#include "tests/game/state/SaveSamples.h"

namespace {

using Types = SaveRecordCodec::MemberTypes;

std::vector<uint8_t> Streamed(const PlayerData& d, Types types = Types::always) {
  SaveRecordWriter writer(types);
  const auto bytes = writer.Write(d);
  // Write returns a view of the writer's own buffer, so the bytes are copied out before the local
  // writer is destroyed.
  return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> ThroughGraph(const PlayerData& d, Types types = Types::always) {
  return graph_save::GraphSaveEncoder(types).Run(d);
}

// The game's own save record: the state GameMaster holds after some play.
PlayerData GameRecord() {
  // GameMaster's state is static. Resetting it first shuts out what earlier tests left, and
  // resetting it after Capture keeps this play from reaching later ones.
  GameMaster::ResetState();
  GameMaster::world = 1;
  GameMaster::unlockWorld.push_back(0);
  GameMaster::unlockWorld.push_back(1);
  GameMaster::money = 987654;
  for (int i = 0; i < 40; ++i) GameMaster::buildings.Add(fmt::format("Buyable_Ground_{}", i), 25 * i);
  GameMaster::collectdCorns[2] += 5;
  PlayerData d = GameMaster::Capture(save_samples::SampleDate());
  GameMaster::ResetState();
  return d;
}

// Records of every shape the walk can meet: the samples', nulls, shared and separate empty
// arrays, dictionaries that lost their entries, big ones, and the game's.
std::vector<std::pair<const char*, std::function<PlayerData()>>> Records() {
  // The order counts: the buffer test below takes entry 8, the thousand buildings, by index.
  return {
      {"fresh", save_samples::Fresh},
      {"populated", save_samples::Populated},
      {"cleared", save_samples::Cleared},
      {"game", GameRecord},
      {"null collections",
       [] {
         PlayerData d = save_samples::Populated();
         d.unlockWorld.reset();
         d.collectdCorns.reset();
         return d;
       }},
      {"only the second list never filled",
       [] {
         // Just one list is never filled, so its empty array has a single user, while in fresh
         // both lists can refer to the same one.
         PlayerData d = save_samples::Populated();
         d.unlockMaster = SaveList<int32_t>{};
         return d;
       }},
      {"only the first list never filled",
       [] {
         PlayerData d = save_samples::Populated();
         d.unlockWorld = SaveList<int32_t>{};
         return d;
       }},
      {"emptied dictionaries",
       [] {
         PlayerData d = save_samples::Populated();
         d.buildings->clear();
         d.collectdCorns->clear();
         return d;
       }},
      {"a thousand buildings",
       [] {
         PlayerData d = save_samples::Populated();
         // Name lengths run from 10 to 211 and so cross 127, above which the length prefix needs a
         // second byte: i = 115 gives 127 characters, i = 116 gives 128.
         for (int i = 0; i < 1000; ++i) d.buildings->Add(fmt::format("Building_{}{}", i, std::string(i % 200, 'x')), i);
         // Keys 0 and 3 exist already and are overwritten; the other 298 are inserted.
         for (int i = 0; i < 300; ++i) (*d.collectdCorns)[i] = -i;
         return d;
       }},
  };
}

TEST(SaveRecordWriter, StreamsTheBytesTheGraphWriterWritesForEveryShapeOfRecord) {
  for (const auto& [name, make] : Records())
    for (Types types : {Types::always, Types::whenNeeded}) {
      const PlayerData d = make();
      EXPECT_TRUE(Streamed(d, types) == ThroughGraph(d, types)) << name << (types == Types::always ? "" : ", no member types");
    }
}

TEST(SaveRecordWriter, MatchesEverySerializerSampleAndTheGraphWriterOnIt) {
  for (const char* file : {"serializer_playerdata_fresh.bin", "serializer_playerdata_populated.bin",
                           "serializer_playerdata_cleared.bin"}) {
    const auto sample = save_samples::Bytes(file);
    const auto record = SaveRecordCodec::Decode(sample);
    ASSERT_TRUE(record) << file << ": " << record.error.Describe();
    EXPECT_TRUE(Streamed(*record) == sample) << file;
    EXPECT_TRUE(ThroughGraph(*record) == sample) << file;
  }
}

TEST(SaveRecordWriter, OneWriterGivesEachSaveItsOwnBytesInOneReusedBuffer) {
  SaveRecordWriter writer;
  const PlayerData big = Records()[8].second(), small = save_samples::Fresh();
  const auto first = writer.Write(big);
  // Copied now, because the next Write reuses the memory that first points to.
  const std::vector<uint8_t> bigBytes(first.begin(), first.end());
  const auto second = writer.Write(small);
  EXPECT_EQ(second.data(), first.data()) << "the buffer is kept, not reallocated, for a smaller save";
  EXPECT_TRUE(std::vector<uint8_t>(second.begin(), second.end()) == save_samples::Bytes("serializer_playerdata_fresh.bin"));
  // A large save after a small one shows that nothing of the earlier saves stays in the output.
  const auto third = writer.Write(big);
  EXPECT_TRUE(std::vector<uint8_t>(third.begin(), third.end()) == bigBytes);
}

}  // namespace
