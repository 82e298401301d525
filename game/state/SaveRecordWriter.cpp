/*
 * Writes a save by walking the record in three levels. Root writes the root object and queues its
 * non-null collections, List and Dictionary write those and queue their arrays and comparers, and
 * Content writes these last. A reference goes out before its object, so an id is taken when the
 * reference is met and waits in a Pending until the object is written. The constructor registers
 * the class shapes once, and each Write reuses them. The queues point into the PlayerData, which
 * must stay unchanged until Write returns.
 */
#include "game/state/SaveRecordWriter.h"

#include <string>

#include "game/state/SaveTable.h"

using nrbf::PrimitiveType;
using nrbf::TypeSpec;

namespace {

template <class K>
constexpr bool stringKeys = std::is_same_v<K, std::string>;

// The member types the root's class record declares, by table row.
TypeSpec MemberTypeOf(const SaveTable::Int&) { return TypeSpec::Primitive(PrimitiveType::int32); }
TypeSpec MemberTypeOf(const SaveTable::Bool&) { return TypeSpec::Primitive(PrimitiveType::boolean); }
TypeSpec MemberTypeOf(const SaveTable::Date&) { return TypeSpec::Primitive(PrimitiveType::dateTime); }
// The full names with assembly parts go into the file, unlike the stripped ones the reader
// compares.
TypeSpec MemberTypeOf(const SaveTable::List&) { return TypeSpec::SystemClass(SaveRecordCodec::Names().list); }
TypeSpec MemberTypeOf(const SaveTable::Dictionary<std::string>&) {
  return TypeSpec::SystemClass(SaveRecordCodec::Names().stringDictionary);
}
TypeSpec MemberTypeOf(const SaveTable::Dictionary<int32_t>&) {
  return TypeSpec::SystemClass(SaveRecordCodec::Names().intDictionary);
}

}  // namespace

// One walk fills both vectors, so a name and its type share an index and the declared order
// matches the order in which Root writes the values.
nrbf::ClassShape SaveRecordWriter::RootShape() {
  nrbf::ClassShape shape{"PlayerData", 0, {}, {}};
  SaveTable::ForEachMember([&shape](const auto& row) {
    shape.memberNames.emplace_back(row.name);
    shape.memberTypes.push_back(MemberTypeOf(row));
  });
  return shape;
}

SaveRecordWriter::SaveRecordWriter(SaveRecordCodec::MemberTypes types)
    : out({types == SaveRecordCodec::MemberTypes::always}) {
  const auto& names = SaveRecordCodec::Names();
  const TypeSpec i32 = TypeSpec::Primitive(PrimitiveType::int32);
  rootShape = out.AddShape(RootShape());
  // The -1 stands where the root shape has library index 0: these are system classes, and their
  // heads are written without a library id.
  listShape = out.AddShape({names.list, -1, {"_items", "_size", "_version"},
                            {TypeSpec::PrimitiveArray(PrimitiveType::int32), i32, i32}});
  // Registers two shapes under one class name, because the member list differs when there are no
  // pairs. The initializers must follow DictionaryShapes' field order, as four of them are plain
  // indices that could be swapped unnoticed.
  auto dictionary = [&](const std::string& name, const std::string& comparer, const std::string& pair, TypeSpec key) {
    const TypeSpec comparerType = TypeSpec::SystemClass(comparer);
    return DictionaryShapes{
        out.AddShape({name, -1, {"Version", "Comparer", "HashSize"}, {i32, comparerType, i32}}),
        out.AddShape({name, -1, {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                      {i32, comparerType, i32, TypeSpec::SystemClass(pair + "[]")}}),
        out.AddShape({comparer, -1, {}, {}}),
        out.AddShape({pair, -1, {"key", "value"}, {std::move(key), i32}}),
        TypeSpec::SystemClass(pair)};
  };
  stringShapes = dictionary(names.stringDictionary, names.stringComparer, names.stringPair, TypeSpec::String());
  intShapes = dictionary(names.intDictionary, names.intComparer, names.intPair, i32);
}

std::span<const uint8_t> SaveRecordWriter::Write(const PlayerData& d) {
  // Starting the ids afresh makes equal records give equal bytes, whatever was written before.
  ids.Reset(keyCount);
  collections.clear();
  contents.clear();
  Root(d);
  // List and Dictionary add to `contents`, not to `collections`, so this loop's iterators stay
  // valid. Content adds to neither.
  for (const Pending& p : collections) {
    if (p.kind == Pending::Kind::list) List(p);
    else if (p.kind == Pending::Kind::stringDictionary) Dictionary<std::string>(p);
    else Dictionary<int32_t>(p);
  }
  for (const Pending& p : contents) Content(p);
  out.End();
  return out.Bytes();
}

void SaveRecordWriter::Root(const PlayerData& d) {
  bool isNew;
  // The root takes its id before the library, and both before any collection; another order would
  // change the numbers in the file. `isNew` is ignored because both keys are fresh after Reset.
  const int32_t root = ids.Shared(rootKey, isNew);
  out.Begin(root);
  const int32_t library = ids.Shared(libraryKey, isNew);
  out.Library(library, SaveRecordCodec::libraryName);
  out.ClassHead(rootShape, root, library);
  SaveTable::ForEachMember([this, &d](const auto& row) { Member(d.*row.member); });
}

void SaveRecordWriter::Member(int32_t value) { out.Int32(value); }
void SaveRecordWriter::Member(bool value) { out.Boolean(value); }
void SaveRecordWriter::Member(const nrbf::DateTime& value) { out.DateTimeRaw(value.ToBinaryRaw()); }

void SaveRecordWriter::Member(const std::optional<SaveList<int32_t>>& list) {
  // A null collection takes no id and queues nothing.
  if (!list) return out.Null();
  const int32_t id = ids.Unique();
  out.Reference(id);
  // Points at the list inside the caller's record, without copying it.
  collections.push_back({Pending::Kind::list, id, &*list});
}

template <class K>
void SaveRecordWriter::Member(const std::optional<SaveDictionary<K, int32_t>>& dict) {
  if (!dict) return out.Null();
  const int32_t id = ids.Unique();
  out.Reference(id);
  collections.push_back({stringKeys<K> ? Pending::Kind::stringDictionary : Pending::Kind::intDictionary, id, &*dict});
}

// Every list that never held an item shares List<T>'s one empty array.
void SaveRecordWriter::List(const Pending& p) {
  const auto& list = *static_cast<const SaveList<int32_t>*>(p.source);
  out.ClassHead(listShape, p.id);
  bool isNew = true;
  // Capacity decides, not size: a list that was filled and then emptied still has its own array.
  // `isNew` starts true for that case, as Unique does not set it.
  const int32_t items = list.Capacity() == 0 ? ids.Shared(emptyArrayKey, isNew) : ids.Unique();
  out.Reference(items);
  // With two lists of capacity 0, both refer to the same id but only the first queues the array.
  // Queuing it twice would define one id twice.
  if (isNew) contents.push_back({Pending::Kind::items, items, &list});
  out.Int32(static_cast<int32_t>(list.size()));
  out.Int32(list.Version());
}

template <class K>
void SaveRecordWriter::Dictionary(const Pending& p) {
  const auto& dict = *static_cast<const SaveDictionary<K, int32_t>*>(p.source);
  const DictionaryShapes& shapes = stringKeys<K> ? stringShapes : intShapes;
  // The chosen shape must agree with the early return below, or the values written would not fit
  // the declared members.
  out.ClassHead(dict.HashSize() == 0 ? shapes.withoutPairs : shapes.withPairs, p.id);
  out.Int32(dict.Version());
  bool isNew;
  // Dictionaries with the same key type share one comparer object, written once for the first that
  // refers to it.
  const int32_t comparer = ids.Shared(stringKeys<K> ? stringComparerKey : intComparerKey, isNew);
  out.Reference(comparer);
  if (isNew) contents.push_back({stringKeys<K> ? Pending::Kind::stringComparer : Pending::Kind::intComparer, comparer, nullptr});
  out.Int32(dict.HashSize());
  if (dict.HashSize() == 0) return;  // .NET writes no pairs member then
  const int32_t pairs = ids.Unique();
  out.Reference(pairs);
  contents.push_back({stringKeys<K> ? Pending::Kind::stringPairs : Pending::Kind::intPairs, pairs, &dict});
}

// `source` has lost its type, so the cast must match the kind it was queued with. Comparers have
// no members and a null source; their head is the whole object.
void SaveRecordWriter::Content(const Pending& p) {
  using Kind = Pending::Kind;
  switch (p.kind) {
    case Kind::items: {
      const auto& list = *static_cast<const SaveList<int32_t>*>(p.source);
      out.Int32Array(p.id, list.Items());
      break;
    }
    case Kind::stringComparer: out.ClassHead(stringShapes.comparer, p.id); break;
    case Kind::intComparer: out.ClassHead(intShapes.comparer, p.id); break;
    case Kind::stringPairs: Pairs(p.id, *static_cast<const SaveDictionary<std::string, int32_t>*>(p.source)); break;
    case Kind::intPairs: Pairs(p.id, *static_cast<const SaveDictionary<int32_t, int32_t>*>(p.source)); break;
    // Lists and dictionaries are queued in `collections`, so their kinds do not reach this switch.
    default: break;
  }
}

template <class K>
void SaveRecordWriter::Pairs(int32_t id, const SaveDictionary<K, int32_t>& dict) {
  const DictionaryShapes& shapes = stringKeys<K> ? stringShapes : intShapes;
  // The array length is the number of entries, which need not equal the HashSize written earlier.
  out.ArrayHead(id, static_cast<int32_t>(dict.size()), shapes.pairElement);
  for (const auto& [key, value] : dict) {
    out.ClassHead(shapes.pair, -ids.Unique());  // a struct: written inline, its id negated
    // The pair takes its id before its key does. Each key becomes a new string object, even if the
    // same text occurs in another dictionary.
    if constexpr (stringKeys<K>) out.StringObject(ids.Unique(), key);
    else out.Int32(key);
    out.Int32(value);
  }
}
