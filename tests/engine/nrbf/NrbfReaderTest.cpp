/*
 * Feeds sample files and hand-made byte streams to ReadStream and checks either the resulting
 * document or the error. A good document is walked from Root by name: Member finds a value, Target
 * follows it to an object, and FindId looks an object up directly. Streams that must be refused go
 * through Refused, which checks what holds for every error, and Says then looks for the telling
 * part of the message. Most streams are built with one defect, so that the error can come from one
 * rule.
 */
#include "engine/nrbf/NrbfReader.h"

#include <gtest/gtest.h>

#include "tests/engine/nrbf/StreamBuilder.h"

namespace {

using nrbf::Document;
using nrbf::Object;
using nrbf::Value;

nrbf::Result<Document> Read(const std::vector<uint8_t>& bytes) { return nrbf::ReadStream(bytes); }
nrbf::Result<Document> Read(const StreamBuilder& s) { return nrbf::ReadStream(s.bytes); }

// The error of a stream that must be refused; the test fails if it is read.
nrbf::ReadError Refused(const std::vector<uint8_t>& bytes) {
  auto result = nrbf::ReadStream(bytes);
  EXPECT_FALSE(result) << "read a stream that should be refused";
  // The offset may equal the size: for an empty stream, zero is the one value that passes.
  EXPECT_LE(result.error.offset, bytes.size());
  EXPECT_FALSE(result.error.message.empty());
  return result.error;
}
nrbf::ReadError Refused(const StreamBuilder& s) { return Refused(s.bytes); }

// Looks for a part of the message, so the wording around it may change without breaking a test.
bool Says(const nrbf::ReadError& e, const std::string& text) { return e.message.find(text) != std::string::npos; }

// --- the sample files ------------------------------------------------------------------

class EverySample : public ::testing::TestWithParam<const char*> {};

TEST_P(EverySample, IsReadAsGenericNrbf) {
  const auto bytes = SampleBytes(GetParam());
  ASSERT_FALSE(bytes.empty());
  nrbf::ReadOptions generic;
  generic.allowTrailingBytes = true;  // tvarney_primitives.dat has a stale tail, see below
  auto doc = nrbf::ReadStream(bytes, generic);
  ASSERT_TRUE(doc) << doc.error.Describe();
  EXPECT_NE(doc->Root(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, EverySample,
                         ::testing::Values("netfx461_dict_int_int_capacity4.bin", "netfx461_dict_int_int_empty.bin",
                                           "netfx461_dict_int_string_2.bin", "netfx461_dict_string_string_2.bin",
                                           "netfx461_list_int_1to5.bin", "netfx461_list_int_579.bin",
                                           "netfx461_list_int_capacity27.bin", "netfx461_list_int_empty.bin",
                                           "serializer_playerdata_cleared.bin", "serializer_playerdata_fresh.bin",
                                           "serializer_playerdata_populated.bin", "serializer_tiny.bin",
                                           "tvarney_game_data.dat", "tvarney_primitives.dat"));

TEST(NrbfReader, YieldsMembersByName) {
  auto doc = Read(SampleBytes("netfx461_list_int_1to5.bin"));
  ASSERT_TRUE(doc) << doc.error.Describe();
  const Object& list = *doc->Root();
  // With a start position of 0, rfind can match at the front alone, which makes this a prefix
  // test; the rest of the name holds assembly details.
  EXPECT_EQ(doc->ClassOf(list)->name.rfind("System.Collections.Generic.List`1[[System.Int32", 0), 0u);
  EXPECT_EQ(doc->Member(list, "_size")->AsInt32(), 5);
  EXPECT_EQ(doc->Member(list, "_version")->AsInt32(), 5);
  // An unknown name gives a null pointer rather than an error, so a result may be dereferenced
  // directly only where the member is known to exist.
  EXPECT_EQ(doc->Member(list, "_nothing"), nullptr);
  const Object* items = doc->Target(*doc->Member(list, "_items"));
  ASSERT_NE(items, nullptr);
  // The backing array is longer than the list: 8 slots for the 5 elements that _size counts.
  ASSERT_EQ(items->length, 8);
  Value third;
  // PrimitiveAt counts from zero, so index 2 of 1, 2, 3, 4, 5 is 3.
  ASSERT_TRUE(doc->PrimitiveAt(*items, 2, third));
  EXPECT_EQ(third.AsInt32(), 3);
}

TEST(NrbfReader, ReadsStringValuesOfADictionary) {
  auto doc = Read(SampleBytes("netfx461_dict_int_string_2.bin"));
  ASSERT_TRUE(doc) << doc.error.Describe();
  const Object* pairs = doc->Target(*doc->Member(*doc->Root(), "KeyValuePairs"));
  ASSERT_NE(pairs, nullptr);
  ASSERT_EQ(pairs->values.size(), 2u);
  const Object* second = doc->Target(pairs->values[1]);
  ASSERT_NE(second, nullptr);
  EXPECT_LT(second->id, 0);  // a struct written inline
  EXPECT_EQ(doc->Member(*second, "key")->AsInt32(), 2);
  EXPECT_EQ(doc->Target(*doc->Member(*second, "value"))->text, "another test");
}

// This sample's stream ends at byte 352; the 2,669 bytes after it are the tail of an older,
// longer file that was overwritten in place without truncation. A save file must end at
// its MessageEnd; generic reading may stop there.
TEST(NrbfReader, RefusesTheStaleTailOfTheTvarneyPrimitivesSample) {
  const auto e = Refused(SampleBytes("tvarney_primitives.dat"));
  EXPECT_EQ(e.offset, 352u);
  EXPECT_TRUE(Says(e, "2669 bytes after MessageEnd"));
}

TEST(NrbfReader, ReadsEveryPrimitiveOfTheTvarneySample) {
  nrbf::ReadOptions generic;
  generic.allowTrailingBytes = true;
  auto doc = nrbf::ReadStream(SampleBytes("tvarney_primitives.dat"), generic);
  ASSERT_TRUE(doc) << doc.error.Describe();
  EXPECT_EQ(doc->end, 352u);
  const Value* decimal = doc->Member(*doc->Root(), "decimal_v");
  ASSERT_NE(decimal, nullptr);
  // A decimal does not fit into the value itself; the value holds an index into the document's
  // list of decimals, which keeps them as text with all their digits.
  EXPECT_EQ(doc->decimals.at(decimal->index), "4310865659943.575646355933126");
  bool sawDate = false;
  for (const Value& v : doc->Root()->values)
    if (v.IsPrimitive(nrbf::PrimitiveType::dateTime)) sawDate = v.bits == 0x800000003C34EB12ULL;
  EXPECT_TRUE(sawDate);
}

TEST(NrbfReader, ReadsTheRankTwoArrayOfTheTvarneySample) {
  auto doc = Read(SampleBytes("tvarney_game_data.dat"));
  ASSERT_TRUE(doc) << doc.error.Describe();
  bool sawRankTwo = false;
  for (const Object& o : doc->objects) sawRankTwo |= o.lengths.size() == 2;
  EXPECT_TRUE(sawRankTwo);
}

// --- record forms a serializer may write ---------------------------------------------

TEST(NrbfReader, ReusesMetadataThroughClassWithId) {
  StreamBuilder s;
  // Object 1 takes the values 7 and 8 for a and b, and its names and types are what the next
  // record borrows.
  s.Header().IntClass(1, "P", 2).I32(7).I32(8);
  s.U8(1).I32(2).I32(1).I32(9).I32(10);  // another P, id 2, metadata of 1
  auto doc = Read(s.End());
  ASSERT_TRUE(doc) << doc.error.Describe();
  EXPECT_EQ(doc->Member(*doc->FindId(2), "b")->AsInt32(), 10);
  EXPECT_EQ(doc->ClassOf(*doc->FindId(2))->name, "P");
}

TEST(NrbfReader, ResolvesReferencesForwardAndBackward) {
  StreamBuilder s;
  s.Header().U8(4).I32(1).Str("Two").I32(2).Str("x").Str("y").U8(2).U8(2);
  s.U8(9).I32(2);         // x: forward to 2
  s.U8(6).I32(3).Str("shared");  // y: a string record, id 3
  s.ObjectClass(2).U8(9).I32(3);  // object 2 refers back to the string
  auto doc = Read(s.End());
  ASSERT_TRUE(doc) << doc.error.Describe();
  const Object* two = doc->Target(*doc->Member(*doc->Root(), "x"));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->id, 2);
  EXPECT_EQ(doc->Target(*doc->Member(*two, "o"))->text, "shared");
  // Comparing the pointers, not the texts, shows that both members lead to one string object.
  EXPECT_EQ(doc->Target(*doc->Member(*doc->Root(), "y")), doc->Target(*doc->Member(*two, "o")));
}

TEST(NrbfReader, AcceptsNullRecordsInArrays) {
  StreamBuilder t;
  t.Header().U8(16).I32(1).I32(300);  // ArraySingleObject of 300
  t.U8(10);                 // 1 null
  t.U8(13).U8(9);           // 9 nulls
  t.U8(6).I32(2).Str("a");  // a string
  t.U8(14).I32(289);        // 289 nulls
  auto doc = Read(t.End());
  ASSERT_TRUE(doc) << doc.error.Describe();
  EXPECT_EQ(doc->Root()->length, 300);
  // A run of nulls takes one entry however long it is: 1 + 9 + 1 + 289 elements make up the length
  // of 300 but are held in 4 values.
  EXPECT_EQ(doc->Root()->values.size(), 4u);
}

TEST(NrbfReader, AcceptsEveryArrayRecord) {
  StreamBuilder s;
  s.Header().U8(4).I32(1).Str("Arrays").I32(6);
  for (const char* n : {"a", "b", "c", "d", "e", "f"}) s.Str(n);
  // These are the type codes of the six members in order: primitive array, object array, string
  // array, object array, then two plain objects.
  s.U8(7).U8(5).U8(6).U8(5).U8(2).U8(2);
  // The extra type data follows after all the codes. Of these six codes only the primitive array
  // has any, namely its element type, 8 for Int32.
  s.U8(8);
  // Each member refers forward to one of the arrays 2 to 7, whose records come after the class.
  s.U8(9).I32(2).U8(9).I32(3).U8(9).I32(4).U8(9).I32(5).U8(9).I32(6).U8(9).I32(7);
  s.U8(15).I32(2).I32(3).U8(8).I32(1).I32(2).I32(3);                         // ArraySinglePrimitive
  s.U8(16).I32(3).I32(2).U8(8).U8(8).I32(5).U8(10);                          // ArraySingleObject, boxed Int32 + null
  s.U8(17).I32(4).I32(2).U8(6).I32(8).Str("s").U8(9).I32(8);                 // ArraySingleString, a repeat by reference
  s.U8(7).I32(5).U8(2).I32(2).I32(2).I32(3).U8(0).U8(8);                     // rectangular 2 x 3 Int32
  for (int i = 0; i < 6; ++i) s.I32(i);
  s.U8(7).I32(6).U8(1).I32(1).I32(2).U8(7).U8(8);                            // jagged: two Int32[] elements
  // The first element is the complete record of array 9, written in place, and the second is a
  // null.
  s.U8(15).I32(9).I32(1).U8(8).I32(42).U8(10);
  s.U8(7).I32(7).U8(5).I32(1).I32(2).I32(-1).U8(0).U8(2).U8(1).U8(0);      // rectangular with lower bound -1, Byte
  auto doc = Read(s.End());
  ASSERT_TRUE(doc) << doc.error.Describe();
  EXPECT_EQ(doc->FindId(5)->lengths, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(doc->FindId(7)->lowerBounds, (std::vector<int32_t>{-1}));
  EXPECT_EQ(doc->FindId(4)->values.size(), 2u);
  EXPECT_EQ(doc->FindId(6)->values.size(), 2u);
}

TEST(NrbfReader, AcceptsALibraryBeforeAnInlineClass) {
  StreamBuilder s;
  // The library record stands between the member and its value, so the reader has to take it in
  // and go on waiting for the value. In the class record, library id 2 comes after the member
  // types and just before the value 5.
  s.Header().ObjectClass(1).Library(2, "Other").U8(5).I32(3).Str("Inner").I32(1).Str("v").U8(0).U8(8).I32(2).I32(5);
  auto doc = Read(s.End());
  ASSERT_TRUE(doc) << doc.error.Describe();
  const Object* inner = doc->Target(*doc->Member(*doc->Root(), "o"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(doc->ClassOf(*inner)->libraryId, 2);
  EXPECT_EQ(doc->Member(*inner, "v")->AsInt32(), 5);
}

// --- what must be refused, cleanly ---------------------------------------------------

TEST(NrbfReader, RefusesAnEmptyOrCutShortStream) {
  EXPECT_TRUE(Says(Refused(std::vector<uint8_t>{}), "stream ends"));
  StreamBuilder s;
  // The object is complete here; just the closing record is left out.
  s.Header().IntClass(1, "P", 1).I32(5);
  EXPECT_TRUE(Says(Refused(s), "without MessageEnd"));
  // Cutting 2 bytes leaves half of the 4-byte Int32 value, so the failure moves from the missing
  // end to the value itself.
  s.bytes.resize(s.bytes.size() - 2);
  EXPECT_TRUE(Says(Refused(s), "stream ends inside Int32"));
}

TEST(NrbfReader, RefusesBytesAfterMessageEnd) {
  StreamBuilder s;
  s.Header().IntClass(1, "P", 1).I32(5).End().U8(0);
  const auto e = Refused(s);
  EXPECT_TRUE(Says(e, "1 bytes after MessageEnd"));
  EXPECT_EQ(e.offset, s.bytes.size() - 1);
}

TEST(NrbfReader, RefusesABadHeader) {
  StreamBuilder s;
  // The fields are root id 1, header id -1, then major version 2 and minor version 0; the version
  // that Header() writes is 1.0.
  s.U8(0).I32(1).I32(-1).I32(2).I32(0).End();
  EXPECT_TRUE(Says(Refused(s), "format version 2.0"));
  StreamBuilder t;
  t.U8(4);
  EXPECT_TRUE(Says(Refused(t), "does not begin with a SerializedStreamHeader"));
}

TEST(NrbfReader, RefusesARedefinedId) {
  StreamBuilder s;
  s.Header().IntClass(1, "P", 1).I32(5).U8(6).I32(1).Str("again").End();
  const auto e = Refused(s);
  EXPECT_TRUE(Says(e, "object id 1 is defined twice"));
  // The offset is that of the second record's type byte: 1 type byte, 4 of id, 1 of length, 5 of
  // text and the end byte make 12.
  EXPECT_EQ(e.offset, s.bytes.size() - 12);
}

TEST(NrbfReader, RefusesAReferenceToAnUndefinedId) {
  StreamBuilder s;
  s.Header().ObjectClass(1).U8(9).I32(77).End();
  EXPECT_TRUE(Says(Refused(s), "reference to id 77, which is never defined"));
}

TEST(NrbfReader, RefusesARootThatIsNeverDefined) {
  StreamBuilder s;
  // The header names 5 as the root, while the one object in the stream has id 1.
  s.Header(5).IntClass(1, "P", 0).End();
  EXPECT_TRUE(Says(Refused(s), "root id 5 is never defined"));
}

TEST(NrbfReader, RefusesAReferenceCycle) {
  StreamBuilder s;
  s.Header().ObjectClass(1).U8(9).I32(2);
  s.U8(1).I32(2).I32(1).U8(9).I32(1);  // 2 points back at 1
  EXPECT_TRUE(Says(Refused(s.End()), "reference cycle"));
  StreamBuilder self;
  self.Header().ObjectClass(1).U8(9).I32(1).End();
  EXPECT_TRUE(Says(Refused(self), "reference cycle"));
}

TEST(NrbfReader, RefusesABooleanThatIsNeitherZeroNorOne) {
  StreamBuilder s;
  // Type 0 is primitive and the 1 after it is Boolean, so the last byte, 2, is the value under
  // test.
  s.Header().U8(4).I32(1).Str("B").I32(1).Str("f").U8(0).U8(1).U8(2).End();
  EXPECT_TRUE(Says(Refused(s), "Boolean byte 2 is neither 0 nor 1"));
}

TEST(NrbfReader, RefusesInvalidUtf8) {
  // In order: a lead byte without its continuation byte, an encoded surrogate, an overlong form of
  // a slash, a code point above U+10FFFF, and a three-byte sequence cut off after two bytes.
  for (const std::string& bad : {std::string("\xC3\x28", 2), std::string("\xED\xA0\x80", 3), std::string("\xC0\xAF", 2),
                                 std::string("\xF4\x90\x80\x80", 4), std::string("abc\xE2\x82", 5)}) {
    StreamBuilder s;
    s.Header().U8(6).I32(1).Str(bad).End();
    EXPECT_TRUE(Says(Refused(s), "invalid UTF-8")) << bad.size();
  }
}

TEST(NrbfReader, RefusesCountsLargerThanTheRestOfTheStream) {
  StreamBuilder longString;
  // Seven bits come from each prefix byte, lowest first: four times 7F and then 07 give 2^31 - 1,
  // the largest length allowed.
  longString.Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).End();
  EXPECT_TRUE(Says(Refused(longString), "string value of 2147483647 bytes"));
  StreamBuilder members;
  members.Header().U8(4).I32(1).Str("M").I32(0x7FFFFFFF).End();
  EXPECT_TRUE(Says(Refused(members), "member count 2147483647 is more than"));
  StreamBuilder primitives;
  primitives.Header().U8(15).I32(1).I32(1000000).U8(8).I32(0).End();
  EXPECT_TRUE(Says(Refused(primitives), "array length 1000000 is more than"));
  StreamBuilder wide;
  // The 13 bytes left are more than the count of 3, so a check of the count alone would pass; it
  // takes the 8-byte width of Int64 to see that 24 are needed.
  wide.Header().U8(15).I32(1).I32(3).U8(9).I32(0).I32(0).I32(0).End();  // 3 Int64 need 24 bytes
  EXPECT_TRUE(Says(Refused(wide), "array of 3 Int64 needs at least 24 bytes"));
  StreamBuilder rank;
  rank.Header().U8(7).I32(1).U8(2).I32(100000).End();
  EXPECT_TRUE(Says(Refused(rank), "array rank 100000 is more than"));
  StreamBuilder dims;
  // Each length is valid alone, but the product is 2^32, which would wrap to 0 in 32-bit
  // arithmetic.
  dims.Header().U8(7).I32(1).U8(2).I32(2).I32(65536).I32(65536).U8(0).U8(2).End();
  EXPECT_TRUE(Says(Refused(dims), "more than 2^31 - 1 elements"));
  StreamBuilder negative;
  negative.Header().U8(16).I32(1).I32(-1).End();
  EXPECT_TRUE(Says(Refused(negative), "array length is negative"));
}

TEST(NrbfReader, RefusesANullRunPastTheEndOfItsArray) {
  StreamBuilder s;
  // One null has filled the first of 3 slots, so a run of 5 meets just 2.
  s.Header().U8(16).I32(1).I32(3).U8(10).U8(13).U8(5).End();
  EXPECT_TRUE(Says(Refused(s), "run of 5 nulls passes the end of the array (2 elements left)"));
  StreamBuilder big;
  big.Header().U8(16).I32(1).I32(3).U8(14).I32(0x7FFFFFFF).End();
  EXPECT_TRUE(Says(Refused(big), "passes the end of the array"));
  StreamBuilder outside;
  // A member takes exactly one value, so a record that stands for several nulls has no meaning
  // there, even though a single null would be accepted.
  outside.Header().ObjectClass(1).U8(14).I32(2).End();
  EXPECT_TRUE(Says(Refused(outside), "ObjectNullMultiple (record type 14) is not allowed outside an array"));
}

TEST(NrbfReader, RefusesRecordsWithoutMemberTypesUnlessASchemaGivesThem) {
  StreamBuilder s;
  s.Header().Library(2).U8(3).I32(1).Str("C").I32(2).Str("a").Str("s").I32(2).I32(7).U8(6).I32(3).Str("x");
  // Class D also comes without types, but it has no members, so there is nothing to ask the schema
  // for and the stream can be read although the schema below knows only C.
  s.U8(2).I32(4).Str("D").I32(0).End();
  EXPECT_TRUE(Says(Refused(s), "ClassWithMembers carries no member types, and no schema is given for class C"));
  nrbf::ReadOptions options;
  // The schema is asked per class and member; it fills in the type and returns true, or returns
  // false for a pair it does not know, which makes the reader refuse the stream.
  options.schema = [](std::string_view cls, std::string_view member, nrbf::TypeSpec& type) {
    if (cls != "C") return false;
    if (member == "a") type = nrbf::TypeSpec::Primitive(nrbf::PrimitiveType::int32);
    else if (member == "s") type = nrbf::TypeSpec::String();
    else return false;
    return true;
  };
  auto doc = nrbf::ReadStream(s.bytes, options);
  ASSERT_TRUE(doc) << doc.error.Describe();
  EXPECT_EQ(doc->Member(*doc->Root(), "a")->AsInt32(), 7);
  EXPECT_EQ(doc->Target(*doc->Member(*doc->Root(), "s"))->text, "x");
  EXPECT_EQ(doc->ClassOf(*doc->FindId(4))->name, "D");
  StreamBuilder unknown;
  unknown.Header().U8(2).I32(1).Str("C").I32(1).Str("b").I32(0).End();
  auto refused = nrbf::ReadStream(unknown.bytes, options);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(Says(refused.error, "the schema has none for member \"b\" of class C"));
}

TEST(NrbfReader, RefusesMethodCallsAndUnknownRecords) {
  StreamBuilder s;
  s.Header().U8(21).End();
  EXPECT_TRUE(Says(Refused(s), "MethodCall (record type 21) is not allowed at the top level"));
  StreamBuilder t;
  t.Header().U8(9).I32(1).End();
  EXPECT_TRUE(Says(Refused(t), "MemberReference (record type 9) is not allowed at the top level"));
  StreamBuilder u;
  u.Header().U8(99).End();
  EXPECT_TRUE(Says(Refused(u), "record type 99"));
}

TEST(NrbfReader, RefusesAClassOfAnUndefinedLibrary) {
  StreamBuilder s;
  s.Header().U8(5).I32(1).Str("C").I32(0).I32(4).End();
  EXPECT_TRUE(Says(Refused(s), "library id 4 of class C is not defined before it"));
}

TEST(NrbfReader, RefusesClassWithIdWithoutEarlierMetadata) {
  StreamBuilder s;
  // The class with id 2 does exist, but it comes later. Metadata must be known before it is used,
  // unlike an object reference, which may point forward.
  s.Header().U8(1).I32(1).I32(2).IntClass(2, "P", 0).End();
  EXPECT_TRUE(Says(Refused(s), "takes its metadata from id 2, which is no class read before it"));
}

TEST(NrbfReader, RefusesBadTypeCodes) {
  StreamBuilder s;
  // Member type codes run from 0 to 7.
  s.Header().U8(4).I32(1).Str("C").I32(1).Str("a").U8(9).End();
  EXPECT_TRUE(Says(Refused(s), "binary type 9 of member 0"));
  StreamBuilder t;
  // Type 0 announces a primitive, and 18 is the code for String, which has records of its own and
  // is not stored as a primitive value.
  t.Header().U8(4).I32(1).Str("C").I32(1).Str("a").U8(0).U8(18).End();
  EXPECT_TRUE(Says(Refused(t), "primitive type code 18 cannot carry a value"));
  StreamBuilder u;
  u.Header().U8(7).I32(1).U8(6).End();
  EXPECT_TRUE(Says(Refused(u), "array type 6"));
}

TEST(NrbfReader, RefusesDuplicateMemberNames) {
  StreamBuilder s;
  // Values are fetched by name, so two members called "a" would leave it open which of 1 and 2 is
  // meant.
  s.Header().U8(4).I32(1).Str("C").I32(2).Str("a").Str("a").U8(0).U8(0).U8(8).U8(8).I32(1).I32(2).End();
  EXPECT_TRUE(Says(Refused(s), "member \"a\" appears twice"));
}

TEST(NrbfReader, RefusesADateTimePastTheLastDay) {
  StreamBuilder s;
  // All 62 tick bits are set and the kind bits are clear, so the tick count alone is what gets
  // refused.
  s.Header().U8(4).I32(1).Str("D").I32(1).Str("d").U8(0).U8(13).I64(0x3FFFFFFFFFFFFFFFULL).End();
  EXPECT_TRUE(Says(Refused(s), "DateTime ticks are past 9999-12-31"));
}

TEST(NrbfReader, RefusesALengthPrefixOfSixBytes) {
  StreamBuilder s;
  // The payload bits are all zero, so the length would come out as 0; it is the sixth byte that
  // breaks the rule, since a prefix has at most five.
  s.Header().U8(6).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x00).End();
  EXPECT_TRUE(Says(Refused(s), "length of string value is above 2^31 - 1"));
}

TEST(NrbfReader, BoundsNesting) {
  StreamBuilder s;
  s.Header();
  // Each box is left open and the next one becomes its member value, so the depth grows by one per
  // turn; the null after the loop fills the innermost box.
  for (int i = 1; i <= 40; ++i) s.ObjectClass(i);
  s.U8(10).End();
  EXPECT_TRUE(Says(Refused(s), "nested more than 32 deep"));
  StreamBuilder ok;
  ok.Header();
  for (int i = 1; i <= 30; ++i) ok.ObjectClass(i);
  ok.U8(10).End();
  EXPECT_TRUE(Read(ok)) << Read(ok).error.Describe();
}

TEST(NrbfReader, BoundsChainsOfReferences) {
  StreamBuilder s;
  s.Header();
  // Here each box is closed by a reference before the next one starts, so nothing is nested and
  // the nesting limit is not reached. The chain only appears when the references are followed,
  // which has its own limit: 100 boxes fail, while 60 boxes and a string pass.
  for (int i = 1; i <= 100; ++i) s.ObjectClass(i).U8(9).I32(i + 1);
  s.U8(6).I32(101).Str("end").End();
  EXPECT_TRUE(Says(Refused(s), "more than 64 objects on one chain of references"));
  StreamBuilder ok;
  ok.Header();
  for (int i = 1; i <= 60; ++i) ok.ObjectClass(i).U8(9).I32(i + 1);
  ok.U8(6).I32(61).Str("end").End();
  EXPECT_TRUE(Read(ok)) << Read(ok).error.Describe();
}

TEST(NrbfReader, ErrorsNameTheByteOffset) {
  StreamBuilder s;
  s.Header().U8(4).I32(1).Str("B").I32(1).Str("f").U8(0).U8(1).U8(7).End();
  const auto e = Refused(s);
  // The end record is the last byte, so the bad Boolean sits at size - 2, and the error points at
  // the value rather than at the start of its record.
  EXPECT_EQ(e.offset, s.bytes.size() - 2);
  EXPECT_EQ(e.Describe().rfind("byte " + std::to_string(s.bytes.size() - 2) + ": ", 0), 0u);
}

}  // namespace
