/*
 * Holds the mapping between PlayerData and its byte stream to three standards: equality with
 * sample files in both directions, round trips that keep more than the visible values, and
 * refusals with a precise message. Round trips go through Decoded, which records a failure and
 * carries on with a default record. Refusals go through DecodeError, fed either with a sample
 * altered by Replace or with a record that RecordMembers lists and WriteRecord turns into a
 * stream. Tests that edit that list address members by index, so they depend on the order of
 * PlayerData::memberNames.
 */
#include "game/state/SaveRecordCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/nrbf/NrbfWriter.h"

#include "engine/nrbf/NrbfReader.h"
#include "tests/game/state/SaveSamples.h"

namespace {

using save_samples::Bytes;

// Where two byte strings first differ, for a readable failure.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  // Only the common prefix is compared here, so a difference in length is reported only when one
  // string begins with the other.
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return "first difference at byte " + std::to_string(i);
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  return "equal";
}

// A function that returns a value cannot use ASSERT, so a failed decode is recorded with EXPECT
// and the caller goes on comparing against a default PlayerData.
PlayerData Decoded(const std::vector<uint8_t>& bytes) {
  auto result = SaveRecordCodec::Decode(bytes);
  EXPECT_TRUE(result) << result.error.Describe();
  return result ? *result : PlayerData{};
}

struct SampleCase {
  const char* file;
  // A function rather than a record, so the PlayerData is built when the test runs and not while
  // the suite is being registered.
  PlayerData (*make)();
};

class SerializerSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SerializerSamples, WriterMatchesTheSerializerByteForByte) {
  const auto expected = Bytes(GetParam().file);
  ASSERT_FALSE(expected.empty());
  const auto written = SaveRecordCodec::Encode(GetParam().make());
  // EXPECT_TRUE on the comparison keeps gtest from printing both byte vectors; the message gives
  // the first differing offset instead.
  EXPECT_TRUE(written == expected) << FirstDifference(written, expected);
}

TEST_P(SerializerSamples, ReaderYieldsTheRecordTheSerializerWrote) {
  EXPECT_TRUE(Decoded(Bytes(GetParam().file)) == GetParam().make());
}

// Compares bytes, not records, so the result does not rest on which parts of a list or dictionary
// PlayerData's == looks at.
TEST_P(SerializerSamples, ReadThenWriteGivesTheSameBytes) {
  const auto bytes = Bytes(GetParam().file);
  EXPECT_TRUE(SaveRecordCodec::Encode(Decoded(bytes)) == bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, SerializerSamples,
                         ::testing::Values(SampleCase{"serializer_playerdata_fresh.bin", save_samples::Fresh},
                                           SampleCase{"serializer_playerdata_populated.bin", save_samples::Populated},
                                           SampleCase{"serializer_playerdata_cleared.bin", save_samples::Cleared}));

TEST(SaveRecordCodec, EveryMemberRoundTrips) {
  PlayerData d = save_samples::Populated();
  d.world = -7;
  d.rank = INT32_MAX;
  d.rankProgress = INT32_MIN;
  d.money = 2000000000;
  d.masterMove = 0;
  // The levels run from 11 to 19 with no value used twice, so two levels exchanged on the way out
  // or in cannot go unnoticed.
  d.lvl_PunchPower = 11;
  d.lvl_PlayerSpeed = 12;
  d.lvl_IdleCornSpeed = 13;
  d.lvl_IdleCornMax = 14;
  d.lvl_workerSpeed = 15;
  d.lvl_workerMax = 16;
  d.lvl_workerPower = 17;
  d.lvl_workerHouseMax = 18;
  d.lvl_magnet = 19;
  // Each of the five flags is set to the opposite of its value in Populated, so together the two
  // records carry both values of every flag.
  d.isWorkerUnlocked = false;
  d.isIdleCornUnlocked = true;
  d.vibration = true;
  d.sfx = false;
  d.tutorial = false;
  d.lastSaveDate = nrbf::DateTime::Now();
  const PlayerData back = Decoded(SaveRecordCodec::Encode(d));
  EXPECT_TRUE(back == d);
  // These repeat a few members one by one, so that the test does not depend on == alone.
  EXPECT_EQ(back.world, -7);
  EXPECT_EQ(back.rankProgress, INT32_MIN);
  EXPECT_EQ(back.lvl_workerPower, 17);
  EXPECT_EQ(back.lvl_workerHouseMax, 18);
  EXPECT_TRUE(back.isIdleCornUnlocked);
  EXPECT_FALSE(back.sfx);
}

// Five adds take the capacity from 4 to 8 and the version to 5; RemoveAt makes the version 6 and
// leaves four items. A reader that merely added those four items to a new list would end with
// capacity 4 and version 4.
TEST(SaveRecordCodec, ListKeepsCapacityPastItsCountAndItsVersion) {
  PlayerData d = save_samples::Fresh();
  for (int i = 0; i < 5; ++i) d.unlockMaster->push_back(i * 10);  // capacity 8
  d.unlockMaster->RemoveAt(0);
  const PlayerData back = Decoded(SaveRecordCodec::Encode(d));
  ASSERT_TRUE(back.unlockMaster);
  EXPECT_EQ(back.unlockMaster->Capacity(), 8);
  EXPECT_EQ(back.unlockMaster->size(), 4u);
  EXPECT_EQ(back.unlockMaster->Version(), 6);
  // The expected vector stands in parentheses because the macro would otherwise split its argument
  // at the commas inside the braces.
  EXPECT_EQ(std::vector<int32_t>(back.unlockMaster->begin(), back.unlockMaster->end()),
            (std::vector<int32_t>{10, 20, 30, 40}));
  EXPECT_TRUE(back.unlockMaster == d.unlockMaster);
}

// One list and one dictionary are null while their neighbours are empty but present, so turning
// null into empty, or mixing up two collections of the same type, would show.
TEST(SaveRecordCodec, NullCollectionsStayNull) {
  PlayerData d = save_samples::Fresh();
  d.unlockWorld.reset();
  d.buildings.reset();
  const PlayerData back = Decoded(SaveRecordCodec::Encode(d));
  EXPECT_FALSE(back.unlockWorld);
  EXPECT_TRUE(back.unlockMaster);
  EXPECT_FALSE(back.buildings);
  EXPECT_TRUE(back.collectdCorns);
}

TEST(SaveRecordCodec, DictionariesKeepOrderVersionAndHashSize) {
  PlayerData d = save_samples::Fresh();
  // The keys are out of numeric order on purpose, so sorting them would fail the test. Five
  // inserts and the later update of key 2 make version 6, and key 2 ends at 3 + 1 = 4.
  for (int kind : {9, 2, 7, 0, 5}) (*d.collectdCorns)[kind] += kind + 1;  // HashSize 3 -> 7 at the fourth
  (*d.collectdCorns)[2] += 1;
  // Adds b39 first and b0 last, the reverse of the numbering, so begin() gives b39 only if
  // insertion order survives.
  for (int i = 0; i < 40; ++i) d.buildings->Add(fmt::format("b{}", 39 - i), i);
  const PlayerData back = Decoded(SaveRecordCodec::Encode(d));
  ASSERT_TRUE(back.collectdCorns && back.buildings);
  std::vector<int32_t> kinds;
  for (const auto& [kind, count] : *back.collectdCorns) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<int32_t>{9, 2, 7, 0, 5}));
  EXPECT_EQ(back.collectdCorns->HashSize(), 7);
  EXPECT_EQ(back.collectdCorns->Version(), 6);
  EXPECT_EQ(back.collectdCorns->find(2)->second, 4);
  EXPECT_EQ(back.buildings->HashSize(), 89);
  EXPECT_EQ(back.buildings->begin()->first, "b39");
  EXPECT_TRUE(back == d);
}

// Clearing drops the entry but not the hash size 3 it brought, so the decoded dictionary must
// differ from one that was never filled.
TEST(SaveRecordCodec, EmptyDictionaryThatHeldEntriesWritesAnEmptyPairArray) {
  PlayerData d = save_samples::Fresh();
  (*d.collectdCorns)[1] = 1;
  d.collectdCorns->clear();
  const PlayerData back = Decoded(SaveRecordCodec::Encode(d));
  EXPECT_TRUE(back.collectdCorns->empty());
  EXPECT_EQ(back.collectdCorns->HashSize(), 3);
  EXPECT_EQ(back.collectdCorns->Version(), 2);  // the insert and the clear
}

TEST(SaveRecordCodec, LocalSaveDateRoundTripsToTheTick) {
  PlayerData d = save_samples::Fresh();
  d.lastSaveDate = nrbf::DateTime::Now().AddTicks(1234567);
  // Without a local date the comparison of kinds below would say nothing about the local case.
  ASSERT_TRUE(d.lastSaveDate.IsLocal());
  const PlayerData back = Decoded(SaveRecordCodec::Encode(d));
  EXPECT_EQ(back.lastSaveDate.ticks, d.lastSaveDate.ticks);
  EXPECT_EQ(back.lastSaveDate.kind, d.lastSaveDate.kind);
}

// With whenNeeded the stream leaves out type information that the generic reader needs, which
// makes it shorter. Decode still reads it because it knows the types of PlayerData's members
// itself.
TEST(SaveRecordCodec, ReadsRecordsWrittenWithoutMemberTypes) {
  const PlayerData d = save_samples::Populated();
  const auto bytes = SaveRecordCodec::Encode(d, SaveRecordCodec::MemberTypes::whenNeeded);
  EXPECT_LT(bytes.size(), SaveRecordCodec::Encode(d).size());
  EXPECT_FALSE(nrbf::ReadStream(bytes)) << "a reader without the schema cannot read it";
  EXPECT_TRUE(Decoded(bytes) == d);
}

TEST(SaveRecordCodec, StripsAssemblyNamesFromTypeNames) {
  // Everything from the first comma inside an argument's brackets up to its closing bracket goes,
  // version and culture included, while the comma between two bracketed arguments stays.
  EXPECT_EQ(SaveRecordCodec::StripAssemblyNames(
                "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
                "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=2.0.0.0]]"),
            "System.Collections.Generic.Dictionary`2[[System.String],[System.Int32]]");
  // An argument can be generic itself: ", x" goes from C and ", y" from the B`1 around it, and the
  // array suffix [] at the end stays. Cutting at the first comma without matching brackets would
  // lose the rest.
  EXPECT_EQ(SaveRecordCodec::StripAssemblyNames("A`1[[B`1[[C, x]], y]][]"), "A`1[[B`1[[C]]]][]");
  EXPECT_EQ(SaveRecordCodec::StripAssemblyNames("PlayerData"), "PlayerData");
}

// --- refusals by the mapping ---------------------------------------------------------

std::vector<uint8_t> Replace(std::vector<uint8_t> bytes, const std::string& from, const std::string& to) {
  std::string s(bytes.begin(), bytes.end());
  // Changes the first occurrence only, so the pattern must be long enough to hit the intended
  // record first. When it is absent the test fails and the bytes come back as they were.
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return {s.begin(), s.end()};
}

// If the decode succeeds, the failure is recorded and the empty text returned makes the caller's
// search for a message fail too.
std::string DecodeError(const std::vector<uint8_t>& bytes) {
  auto result = SaveRecordCodec::Decode(bytes);
  EXPECT_FALSE(result);
  return result ? std::string() : result.error.Describe();
}

// A PlayerData record made with the generic writer from a list of members, so that tests
// can add, drop, reorder and retype them. The collections are null.
struct Member {
  std::string name;
  nrbf::TypeSpec type;
  nrbf::Graph::Val value;
};

std::vector<Member> RecordMembers() {
  using nrbf::Graph;
  using nrbf::PrimitiveType;
  using nrbf::TypeSpec;
  const TypeSpec i32 = TypeSpec::Primitive(PrimitiveType::int32), boolean = TypeSpec::Primitive(PrimitiveType::boolean);
  std::vector<Member> members;
  // The int32 members are numbered from 100 in record order: world 100, rank 101, rankProgress
  // 102, money 103, up to lvl_magnet 113. A test can thus tell from a value which member it was
  // read from.
  int next = 100;
  // A name that matches none of the branches below is taken for an int32, so a new PlayerData
  // member of another type needs its own branch.
  for (const char* name : PlayerData::memberNames) {
    const std::string n = name;
    if (n == "unlockWorld" || n == "unlockMaster" || n == "buildings" || n == "collectdCorns")
      members.push_back({n, TypeSpec::Object(), Graph::Val::Null()});
    else if (n.rfind("is", 0) == 0 || n == "vibration" || n == "sfx" || n == "tutorial")
      members.push_back({n, boolean, Graph::Val::Bool(true)});
    else if (n == "lastSaveDate")
      members.push_back({n, TypeSpec::Primitive(PrimitiveType::dateTime),
                         Graph::Val::DateTimeRaw(save_samples::SampleDate().ToBinaryRaw())});
    else
      members.push_back({n, i32, Graph::Val::Int32(next++)});
  }
  return members;
}

std::vector<uint8_t> WriteRecord(const std::vector<Member>& members) {
  nrbf::Graph graph;
  // The library name is arbitrary, and the records made here still decode, so the mapping does not
  // require a particular assembly for PlayerData.
  nrbf::ClassShape shape{"PlayerData", graph.AddLibrary("Anything, Version=1.0.0.0"), {}, {}};
  std::vector<nrbf::Graph::Val> values;
  // Names, types and values are parallel lists: entry i of each describes the same member, so all
  // three must grow together.
  for (const Member& m : members) {
    shape.memberNames.push_back(m.name);
    shape.memberTypes.push_back(m.type);
    values.push_back(m.value);
  }
  graph.SetRoot(graph.AddClass(graph.AddShape(shape), values));
  return nrbf::WriteStream(graph);
}

// The unedited list has to decode, otherwise the refusals below could come from the way the record
// is built and not from the edit each test makes.
TEST(SaveRecordCodec, ReadsARecordWrittenMemberByMember) {
  auto result = SaveRecordCodec::Decode(WriteRecord(RecordMembers()));
  ASSERT_TRUE(result) << result.error.Describe();
  EXPECT_EQ(result->world, 100);
  EXPECT_EQ(result->lvl_magnet, 113);
  EXPECT_FALSE(result->unlockWorld);
  EXPECT_FALSE(result->collectdCorns);
}

TEST(SaveRecordCodec, UnknownMembersAreIgnored) {
  auto members = RecordMembers();
  // Inserted just before rank, so a reader going by position would take goldenCorn for it; rank
  // must still be 101.
  members.insert(members.begin() + 3, {"goldenCorn", nrbf::TypeSpec::Primitive(nrbf::PrimitiveType::int64),
                                       nrbf::Graph::Val::Primitive(nrbf::PrimitiveType::int64, 5)});
  members.push_back({"note", nrbf::TypeSpec::String(), nrbf::Graph::Val::Null()});
  auto result = SaveRecordCodec::Decode(WriteRecord(members));
  ASSERT_TRUE(result) << result.error.Describe();
  EXPECT_EQ(result->rank, 101);
}

TEST(SaveRecordCodec, MembersAreMappedByNameInAnyOrder) {
  auto members = RecordMembers();
  std::reverse(members.begin(), members.end());
  auto result = SaveRecordCodec::Decode(WriteRecord(members));
  ASSERT_TRUE(result) << result.error.Describe();
  EXPECT_EQ(result->world, 100);
  EXPECT_EQ(result->money, 103);
  EXPECT_EQ(result->lvl_workerPower, 111);
  EXPECT_EQ(result->lvl_workerHouseMax, 112);
}

TEST(SaveRecordCodec, MissingMemberFailsTheRead) {
  auto members = RecordMembers();
  members.erase(members.begin() + 5);  // money
  EXPECT_NE(DecodeError(WriteRecord(members)).find("PlayerData has no member money"), std::string::npos);
}

TEST(SaveRecordCodec, MemberOfTheWrongTypeFailsTheRead) {
  auto members = RecordMembers();
  // The name is right and 5 would fit in an int32, yet the member is refused: the stored type has
  // to match and is not converted.
  members[5] = {"money", nrbf::TypeSpec::Primitive(nrbf::PrimitiveType::int64),
                nrbf::Graph::Val::Primitive(nrbf::PrimitiveType::int64, 5)};
  EXPECT_NE(DecodeError(WriteRecord(members)).find("PlayerData.money is an Int64 value, not an Int32"),
            std::string::npos);
  members = RecordMembers();
  // Only the value changes here. The member stays declared as Object, so the mismatch can be found
  // only from the value itself.
  members[1].value = nrbf::Graph::Val::Int32(3);  // unlockWorld as a boxed Int32
  EXPECT_NE(DecodeError(WriteRecord(members)).find("PlayerData.unlockWorld is an Int32 value"), std::string::npos);
  members = RecordMembers();
  // An Int32 of 1 is not accepted as true.
  members[16] = {"isWorkerUnlocked", nrbf::TypeSpec::Primitive(nrbf::PrimitiveType::int32), nrbf::Graph::Val::Int32(1)};
  EXPECT_NE(DecodeError(WriteRecord(members)).find("PlayerData.isWorkerUnlocked is an Int32 value, not a Boolean"), std::string::npos);
}

// Many pairs under one very long class name (assembly names are free text): the mapping
// strips each class name once, not once per object.
TEST(SaveRecordCodec, ReadsManyPairsUnderALongClassName) {
  using nrbf::Graph;
  using nrbf::PrimitiveType;
  using nrbf::TypeSpec;
  // Each pair name holds this text twice, over 200000 characters. Stripping it for each of the
  // 3000 pairs would mean going through some 600 million characters, against 200000 when it is
  // done once.
  const std::string assembly = ", " + std::string(100000, 'x') + "]";
  const std::string pairName = "System.Collections.Generic.KeyValuePair`2[[System.String" + assembly +
                               ",[System.Int32" + assembly + "]";
  const TypeSpec i32 = TypeSpec::Primitive(PrimitiveType::int32);
  nrbf::Graph graph;
  // All pairs share this one shape, and therefore one class name, which is what lets the name be
  // stripped once.
  const uint32_t pair = graph.AddShape({pairName, -1, {"key", "value"}, {TypeSpec::String(), i32}});
  std::vector<Graph::Val> pairs;
  for (int i = 0; i < 3000; ++i)
    pairs.push_back(Graph::Val::Ref(graph.AddClass(pair, {Graph::Val::Ref(graph.AddString(fmt::format("k{}", i))), Graph::Val::Int32(i)}, true)));
  const Graph::Node array = graph.AddArray(TypeSpec::SystemClass(pairName), pairs);
  // A class with no members and a made-up name is enough for the comparer; the read below succeeds
  // with it.
  const uint32_t comparer = graph.AddShape({"Comparer", -1, {}, {}});
  const uint32_t dict = graph.AddShape({"System.Collections.Generic.Dictionary`2[[System.String" + assembly + ",[System.Int32" + assembly + "]",
                                        -1, {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                                        {i32, TypeSpec::Object(), i32, TypeSpec::Object()}});
  // The members follow the order of the shape: a version of 3000, one for each insert, then the
  // comparer, a hash size above the 3000 entries, and the array of pairs.
  const Graph::Node buildings = graph.AddClass(dict, {Graph::Val::Int32(3000), Graph::Val::Ref(graph.AddClass(comparer, {})),
                                                      Graph::Val::Int32(3371), Graph::Val::Ref(array)});
  auto members = RecordMembers();
  // Index 18 is buildings. The root is put together here and not by WriteRecord, because
  // WriteRecord starts a graph of its own and this value refers to a node in the present one.
  members[18].value = Graph::Val::Ref(buildings);
  nrbf::ClassShape root{"PlayerData", graph.AddLibrary("Game"), {}, {}};
  std::vector<Graph::Val> values;
  for (const Member& m : members) {
    root.memberNames.push_back(m.name);
    root.memberTypes.push_back(m.type);
    values.push_back(m.value);
  }
  graph.SetRoot(graph.AddClass(graph.AddShape(root), values));
  auto result = SaveRecordCodec::Decode(nrbf::WriteStream(graph));
  ASSERT_TRUE(result) << result.error.Describe();
  ASSERT_TRUE(result->buildings);
  EXPECT_EQ(result->buildings->size(), 3000u);
  EXPECT_EQ(result->buildings->find("k2999")->second, 2999);
}

TEST(SaveRecordCodec, RootOfAnotherClassIsRefused) {
  auto bytes = Replace(Bytes("serializer_tiny.bin"), "\x04Tiny", "\x04Tiny");
  EXPECT_NE(DecodeError(bytes).find("not a PlayerData"), std::string::npos);
}

// These streams differ in content, so the test asks only for a refusal with some message and does
// not fix its wording.
TEST(SaveRecordCodec, OtherSamplesAreNotSaveRecords) {
  for (const char* file : {"netfx461_list_int_1to5.bin", "netfx461_dict_int_int_capacity4.bin", "tvarney_game_data.dat",
                           "tvarney_primitives.dat"}) {
    auto result = SaveRecordCodec::Decode(Bytes(file));
    EXPECT_FALSE(result) << file;
    EXPECT_FALSE(result.error.message.empty()) << file;
  }
}

TEST(SaveRecordCodec, ListSizeAboveCapacityIsRefused) {
  auto bytes = Bytes("serializer_playerdata_populated.bin");
  // unlockMaster: "_items 09 08000000, _size 01000000, _version 01000000" -> _size 5.
  bytes = Replace(bytes, std::string("\x09\x08\x00\x00\x00\x01\x00\x00\x00", 9), std::string("\x09\x08\x00\x00\x00\x05\x00\x00\x00", 9));
  // The _items array has four slots, so 4 is the largest size accepted; 5 would read one element
  // past its end. The patterns above give their length, 9, because a plain C string would end at
  // the first zero byte.
  EXPECT_NE(DecodeError(bytes).find("_size 5 is outside 0..4"), std::string::npos);
}

TEST(SaveRecordCodec, NegativeListSizeIsRefused) {
  auto bytes = Bytes("serializer_playerdata_populated.bin");
  // The four ff bytes are -1 as a signed int32. Both ends of the range need a check, since -1
  // would pass one that looks only for sizes above the capacity.
  bytes = Replace(bytes, std::string("\x09\x08\x00\x00\x00\x01\x00\x00\x00", 9), std::string("\x09\x08\x00\x00\x00\xff\xff\xff\xff", 9));
  EXPECT_NE(DecodeError(bytes).find("_size -1"), std::string::npos);
}

TEST(SaveRecordCodec, DuplicateKeyIsRefused) {
  // Farm has four letters like Mill, so the length byte stays valid and nothing moves. The literal
  // is split after \x04 because F and a are hex digits and would be read as part of the escape.
  auto bytes = Replace(Bytes("serializer_playerdata_populated.bin"), "\x04Mill", "\x04" "Farm");
  EXPECT_NE(DecodeError(bytes).find("holds a key twice"), std::string::npos);
}

TEST(SaveRecordCodec, NullKeyIsRefused) {
  auto bytes = Bytes("serializer_playerdata_populated.bin");
  // The first key string record "06 0e000000 04 Farm" becomes ObjectNull plus padding that
  // cannot parse; instead turn the key into a null by rewriting it as a null record and
  // shifting: simplest is to check the mapping on a hand-made document below.
  std::string s(bytes.begin(), bytes.end());
  const size_t at = s.find(std::string("\x06\x0e\x00\x00\x00\x04" "Farm", 10));
  ASSERT_NE(at, std::string::npos);
  // Ten bytes go: the record type, four of id, the length and four letters. A null record takes
  // one, and as the format stores no byte offsets, the later records simply move up by nine and
  // the mapping gets to see a null key.
  s.replace(at, 10, 1, '\x0a');
  bytes.assign(s.begin(), s.end());
  EXPECT_NE(DecodeError(bytes).find("key is null"), std::string::npos);
}

}  // namespace
