/*
 * Builds small object graphs, writes them with WriteStream and reads the bytes back to check ids,
 * record types and references. Nodes are added children first, because a class needs its
 * references when it is created, and SetRoot comes last before writing. Ids in the stream follow
 * the order in which the writer meets things, not the order of adding. Some tests also look at the
 * raw bytes, since different records can read back as equal objects.
 */
#include "engine/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

#include "engine/nrbf/NrbfReader.h"

namespace {

using nrbf::Graph;
using nrbf::PrimitiveType;
using nrbf::TypeSpec;
using Val = Graph::Val;

nrbf::Document ReadBack(const std::vector<uint8_t>& bytes) {
  auto doc = nrbf::ReadStream(bytes);
  // A failed read is reported here without stopping, because ASSERT cannot be used in a function
  // that returns a value; the caller then gets an empty document.
  EXPECT_TRUE(doc) << doc.error.Describe();
  return doc ? std::move(*doc) : nrbf::Document{};
}

uint32_t ObjectShape(Graph& g, const std::string& name, std::vector<std::string> members) {
  // The types are sized from members before the next line moves it away. Each member is typed as
  // Object, and -1 means that the class belongs to no library.
  std::vector<TypeSpec> types(members.size(), TypeSpec::Object());
  return g.AddShape({name, -1, std::move(members), std::move(types)});
}

TEST(NrbfWriter, ARepeatedLookupUsesUpAnIdUnlessItRepeatsTheLastOne) {
  Graph g;
  const Graph::Node x = g.AddInt32Array(std::vector<int32_t>{1});
  const Graph::Node z = g.AddInt32Array(std::vector<int32_t>{2});
  const Graph::Node y = g.AddClass(ObjectShape(g, "Y", {"z"}), {Val::Ref(z)});
  g.SetRoot(g.AddClass(ObjectShape(g, "Root", {"a", "b", "c", "d"}), {Val::Ref(x), Val::Ref(y), Val::Ref(x), Val::Ref(x)}));
  const auto doc = ReadBack(nrbf::WriteStream(g));
  // root 1, x 2, y 3; c looks x up again after y (uses up 4); d repeats c (no id); z is 5.
  EXPECT_EQ(doc.Member(*doc.Root(), "a")->id, 2);
  EXPECT_EQ(doc.Member(*doc.Root(), "b")->id, 3);
  EXPECT_EQ(doc.Member(*doc.Root(), "c")->id, 2);
  // z was added before y, but it is met only when y's own record is written, after all four
  // lookups of the root.
  EXPECT_EQ(doc.Member(*doc.FindId(3), "z")->id, 5);
}

TEST(NrbfWriter, WritesObjectsFirstMetFirstAndReusesMetadata) {
  Graph g;
  const uint32_t item = g.AddShape({"Item", -1, {"v"}, {TypeSpec::Primitive(PrimitiveType::int32)}});
  const Graph::Node a = g.AddClass(item, {Val::Int32(1)});
  const Graph::Node b = g.AddClass(item, {Val::Int32(2)});
  const uint32_t other = g.AddShape({"Item", -1, {"w"}, {TypeSpec::Primitive(PrimitiveType::int32)}});
  const Graph::Node c = g.AddClass(other, {Val::Int32(3)});
  const Graph::Node d = g.AddClass(item, {Val::Int32(4)});
  g.SetRoot(g.AddClass(ObjectShape(g, "Root", {"a", "b", "c", "d"}), {Val::Ref(a), Val::Ref(b), Val::Ref(c), Val::Ref(d)}));
  const auto bytes = nrbf::WriteStream(g);
  const auto doc = ReadBack(bytes);
  ASSERT_EQ(doc.objects.size(), 5u);
  EXPECT_EQ(doc.objects[1].id, 2);
  EXPECT_EQ(doc.objects[4].id, 5);
  // b reuses a's metadata; c has another shape under the same name, so d needs its own record.
  EXPECT_EQ(bytes[doc.objects[2].offset], 1);
  EXPECT_EQ(bytes[doc.objects[3].offset], 4);
  EXPECT_EQ(bytes[doc.objects[4].offset], 4);
  EXPECT_EQ(doc.Member(doc.objects[4], "v")->AsInt32(), 4);
}

TEST(NrbfWriter, WritesStringsInlineOnceAndStructsWithNegativeIds) {
  Graph g;
  const Graph::Node s = g.AddString("shared");
  const uint32_t pair = g.AddShape({"Pair", -1, {"k", "v"}, {TypeSpec::String(), TypeSpec::Primitive(PrimitiveType::int32)}});
  std::vector<Val> pairs;
  // The last argument makes each pair a struct, which is written inside the array and reads back
  // with a negative id; the three pairs share one string node.
  for (int i = 0; i < 3; ++i) pairs.push_back(Val::Ref(g.AddClass(pair, {Val::Ref(s), Val::Int32(i)}, true)));
  const Graph::Node array = g.AddArray(TypeSpec::SystemClass("Pair"), pairs);
  g.SetRoot(g.AddClass(ObjectShape(g, "Root", {"s", "pairs"}), {Val::Ref(s), Val::Ref(array)}));
  const auto bytes = nrbf::WriteStream(g);
  const auto doc = ReadBack(bytes);
  const nrbf::Object* strings = doc.Target(*doc.Member(*doc.Root(), "s"));
  ASSERT_NE(strings, nullptr);
  // The root's first member meets the string right after the root took id 1, so the string gets 2.
  EXPECT_EQ(strings->id, 2);
  const nrbf::Object* arr = doc.Target(*doc.Member(*doc.Root(), "pairs"));
  ASSERT_NE(arr, nullptr);
  ASSERT_EQ(arr->values.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const nrbf::Object* p = doc.Target(arr->values[i]);
    EXPECT_LT(p->id, 0);
    // The root has already written the text, so a pair needs no more than a reference to it.
    EXPECT_EQ(doc.Member(*p, "k")->kind, nrbf::Value::Kind::reference);
    EXPECT_EQ(doc.Target(*doc.Member(*p, "k"))->text, "shared");
  }
}

TEST(NrbfWriter, CollapsesRunsOfNullsInArrays) {
  Graph g;
  std::vector<Val> elements(300, Val::Null());
  elements[0] = Val::Int32(5);   // boxed: MemberPrimitiveTyped
  elements[2] = Val::Ref(g.AddString("x"));
  const Graph::Node array = g.AddArray(TypeSpec::Object(), elements);
  g.SetRoot(array);
  const auto bytes = nrbf::WriteStream(g);
  const auto doc = ReadBack(bytes);
  const nrbf::Object& root = *doc.Root();
  EXPECT_EQ(root.record, nrbf::RecordType::arraySingleObject);
  EXPECT_EQ(root.length, 300);
  ASSERT_EQ(root.values.size(), 4u);  // 5, one null, "x", a run of 297
  // A single null stays a plain null and is not turned into a run of one.
  EXPECT_EQ(root.values[1].kind, nrbf::Value::Kind::null);
  EXPECT_EQ(root.values[3].kind, nrbf::Value::Kind::nullRun);
  EXPECT_EQ(root.values[3].index, 297u);
  // 297 nulls need ObjectNullMultiple (0E) and its Int32 count: the stream ends 0E 29 01 00 00 0B.
  EXPECT_EQ(bytes[bytes.size() - 6], 0x0E);
}

TEST(NrbfWriter, WritesALibraryOnceBeforeTheFirstClassOfIt) {
  Graph g;
  const int32_t lib = g.AddLibrary("Game, Version=1.0.0.0");
  const uint32_t inner = g.AddShape({"Inner", lib, {"v"}, {TypeSpec::Primitive(PrimitiveType::boolean)}});
  const Graph::Node a = g.AddClass(inner, {Val::Bool(true)});
  const uint32_t root = g.AddShape({"Root", lib, {"a"}, {TypeSpec::Class("Inner", lib)}});
  g.SetRoot(g.AddClass(root, {Val::Ref(a)}));
  const auto bytes = nrbf::WriteStream(g);
  const auto doc = ReadBack(bytes);
  ASSERT_EQ(doc.libraries.size(), 1u);
  // Libraries and objects draw from the same ids: the root is 1, its library 2 and the inner
  // object 3.
  EXPECT_EQ(doc.libraries[0].id, 2);
  EXPECT_EQ(doc.ClassOf(*doc.Root())->libraryId, 2);
  EXPECT_EQ(doc.ClassOf(*doc.FindId(3))->libraryId, 2);
  EXPECT_TRUE(doc.Member(*doc.FindId(3), "v")->AsBool());
}

}  // namespace
