/*
 * Turns save bytes into a PlayerData and back. Decode parses the stream into a document, with
 * MemberType supplying the member types that class records leave out, and FromDocument gives the
 * document to a Mapper, which fills a new PlayerData one save-table row at a time. The first
 * mismatch ends the reading and its offset and message become the result, so a caller gets a whole
 * record or an error. Collection class names are compared after StripAssemblyNames, so a file's
 * runtime version does not matter. Types and structure are checked here, but value ranges are not.
 */
#include "game/state/SaveRecordCodec.h"

#include <optional>
#include <string>

#include "engine/nrbf/NrbfReader.h"
#include "game/state/SaveRecordWriter.h"
#include "game/state/SaveTable.h"

using nrbf::BinaryType;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::TypeSpec;
using nrbf::Value;

namespace {

// The type a record member has in a class record that carries no member types.
TypeSpec RecordType(const SaveTable::Int&) { return TypeSpec::Primitive(PrimitiveType::int32); }
TypeSpec RecordType(const SaveTable::Bool&) { return TypeSpec::Primitive(PrimitiveType::boolean); }
TypeSpec RecordType(const SaveTable::Date&) { return TypeSpec::Primitive(PrimitiveType::dateTime); }
// A collection member is declared as a plain object; its actual class is checked later, when
// Mapper::Collection compares the stripped name.
TypeSpec RecordType(const SaveTable::List&) { return TypeSpec::Object(); }
template <class K>
TypeSpec RecordType(const SaveTable::Dictionary<K>&) {
  return TypeSpec::Object();
}

// The same names without assembly parts, which is how the reader compares them.
const std::string strippedList = "System.Collections.Generic.List`1[[System.Int32]]";
// These must match StripAssemblyNames' output character for character: each argument keeps its own
// brackets and no space follows the comma between two arguments.
const std::string strippedStringDictionary = "System.Collections.Generic.Dictionary`2[[System.String],[System.Int32]]";
const std::string strippedIntDictionary = "System.Collections.Generic.Dictionary`2[[System.Int32],[System.Int32]]";
const std::string strippedStringPair = "System.Collections.Generic.KeyValuePair`2[[System.String],[System.Int32]]";
const std::string strippedIntPair = "System.Collections.Generic.KeyValuePair`2[[System.Int32],[System.Int32]]";

// "an Int32", "a Boolean".
std::string WithArticle(const char* name) {
  // `name` must not be null. 'U' is left out on purpose of the sound: a name such as UInt16 gets
  // "a".
  const char c = name[0];
  return (c == 'A' || c == 'E' || c == 'I' || c == 'O' ? "an " : "a ") + std::string(name);
}

// Chooses between the String and Int32 variants at compile time, so one template serves both
// dictionary types.
template <class K>
constexpr bool stringKeys = std::is_same_v<K, std::string>;

// Reads the record's shape out of a document, by member name.
class Mapper {
 public:
  // Keeps a reference, so the document must outlive the mapper. The cached names belong to that
  // one document.
  explicit Mapper(const nrbf::Document& d) : doc(d) {}

  nrbf::Result<PlayerData> Run() {
    const Object* root = doc.Root();
    const nrbf::ClassInfo* info = root ? doc.ClassOf(*root) : nullptr;
    if (!info) return nrbf::ReadError{root ? root->offset : 0, "the root object is not a class instance"};
    // The root's name is compared as it stands, without stripping, because it has no type
    // arguments.
    if (info->name != "PlayerData")
      return nrbf::ReadError{root->offset, "the root object is a " + info->name + ", not a PlayerData"};
    PlayerData d;
    bool ok = true;
    // ForEachMember cannot be stopped early, so `ok &&` skips Read for the rows after a failure.
    // That keeps `error` at the first fault.
    SaveTable::ForEachMember([&](const auto& row) { ok = ok && Read(*root, row, d.*row.member); });
    if (!ok) return error;
    return d;
  }

 private:
  const nrbf::Document& doc;
  nrbf::ReadError error;
  // An unset entry means the name has not been worked out yet, which an empty string could not
  // tell apart from a result.
  std::vector<std::optional<std::string>> strippedNames;  // by class index

  // Returns false so that callers can record the fault and leave in one statement. The offset is
  // that of the object holding the bad member, not of the member itself.
  bool Fail(const Object& where, const std::string& message) {
    error = {where.offset, message};
    return false;
  }

  // One member of the record, by its table row.
  bool Read(const Object& root, const SaveTable::Int& row, int32_t& out) { return Int(root, row.name, out); }
  bool Read(const Object& root, const SaveTable::Bool& row, bool& out) { return Bool(root, row.name, out); }
  bool Read(const Object& root, const SaveTable::Date& row, nrbf::DateTime& out) { return Date(root, row.name, out); }
  bool Read(const Object& root, const SaveTable::List& row, std::optional<SaveList<int32_t>>& out) {
    return List(root, row.name, out);
  }
  template <class K>
  bool Read(const Object& root, const SaveTable::Dictionary<K>& row, std::optional<SaveDictionary<K, int32_t>>& out) {
    return Dictionary(root, row.name, out);
  }

  // The full name, assembly parts included, for messages; comparisons go through StrippedName.
  std::string ClassName(const Object& o) const {
    const nrbf::ClassInfo* info = doc.ClassOf(o);
    return info ? info->name : std::string();
  }

  // The class's name without assembly parts, worked out once per class: objects that share
  // metadata share it, and a hostile file may hold many of them under one long name.
  const std::string& StrippedName(const Object& o) {
    static const std::string none;
    if (o.kind != Object::Kind::classInstance || o.classIndex >= doc.classes.size()) return none;
    // Sized once to the document's class count and not resized later, so references returned
    // earlier stay valid while further names are added.
    if (strippedNames.empty()) strippedNames.resize(doc.classes.size());
    auto& name = strippedNames[o.classIndex];
    if (!name) name = SaveRecordCodec::StripAssemblyNames(doc.classes[o.classIndex].name);
    return *name;
  }

  // Names what was found for an error message. Nulls and primitives are described from the value
  // itself; other kinds are followed to the object they stand for.
  std::string Describe(const Value& v) const {
    switch (v.kind) {
      case Value::Kind::null: return "null";
      case Value::Kind::nullRun: return "a run of nulls";
      case Value::Kind::primitive: return WithArticle(nrbf::PrimitiveName(v.type)) + " value";
      default: break;
    }
    const Object* o = doc.Target(v);
    if (!o) return "nothing";
    switch (o->kind) {
      case Object::Kind::string: return "a string";
      case Object::Kind::classInstance: return "an object of class " + ClassName(*o);
      default: return "an array";
    }
  }

  // Member `name` of `owner`, described as `path` in messages.
  const Value* Member(const Object& owner, const std::string& path, const char* name) {
    // A null return means the error is already recorded, so callers just return false.
    const Value* v = doc.Member(owner, name);
    if (!v) Fail(owner, path + " has no member " + name);
    return v;
  }

  // The type must match exactly, with no conversion: an Int64 holding 5 is refused where an Int32
  // is expected. `out` is written only on success.
  bool Primitive(const Object& owner, const std::string& path, const char* name, PrimitiveType type, Value& out) {
    const Value* v = Member(owner, path, name);
    if (!v) return false;
    if (!v->IsPrimitive(type))
      return Fail(owner, path + "." + name + " is " + Describe(*v) + ", not " + WithArticle(nrbf::PrimitiveName(type)));
    out = *v;
    return true;
  }

  // `path` defaults to the record; lists, dictionaries and pairs pass their own, so a message
  // reads like "PlayerData.buildings.HashSize is ...".
  bool Int(const Object& owner, const char* name, int32_t& out, const std::string& path = "PlayerData") {
    Value v;
    if (!Primitive(owner, path, name, PrimitiveType::int32, v)) return false;
    out = v.AsInt32();
    return true;
  }

  bool Bool(const Object& owner, const char* name, bool& out) {
    Value v;
    if (!Primitive(owner, "PlayerData", name, PrimitiveType::boolean, v)) return false;
    out = v.AsBool();
    return true;
  }

  bool Date(const Object& owner, const char* name, nrbf::DateTime& out) {
    Value v;
    if (!Primitive(owner, "PlayerData", name, PrimitiveType::dateTime, v)) return false;
    // Takes the raw 64 bits as they are; the writer sends them back through ToBinaryRaw.
    out = nrbf::DateTime::FromBinaryRaw(v.bits);
    return true;
  }

  // The object a collection member points at, of the given class; null when the member is null.
  bool Collection(const Object& owner, const char* name, const std::string& expected, const Object*& out) {
    // There are three outcomes: false for a fault, true with `out` null for a null member, and
    // true with `out` set for an object of the expected class. Callers must test `out` before
    // using it.
    out = nullptr;
    const Value* v = Member(owner, "PlayerData", name);
    if (!v) return false;
    if (v->IsNull()) return true;
    const Object* target = doc.Target(*v);
    if (!target || StrippedName(*target) != expected)
      return Fail(owner, std::string("PlayerData.") + name + " is " + Describe(*v) + ", not a " + expected);
    out = target;
    return true;
  }

  // A one-dimensional array with a zero lower bound.
  static bool Vector(const Object& a) {
    if (a.lengths.size() != 1) return false;
    // Array records other than binaryArray have no shape or lower bounds of their own and start at
    // zero, so one length is enough.
    if (a.record != nrbf::RecordType::binaryArray) return true;
    if (a.arrayType == nrbf::BinaryArrayType::single) return true;
    // An offset array passes only when its single lower bound is 0. Jagged and rectangular arrays
    // fail here, even a jagged one with one dimension.
    return a.arrayType == nrbf::BinaryArrayType::singleOffset && a.lowerBounds.size() == 1 && a.lowerBounds[0] == 0;
  }

  // Rebuilds the list from List<T>'s own fields: the backing array, the number of slots in use and
  // the change counter. A null member leaves `out` empty, which is different from a list of size
  // 0.
  bool List(const Object& owner, const char* name, std::optional<SaveList<int32_t>>& out) {
    const Object* list;
    if (!Collection(owner, name, strippedList, list)) return false;
    if (!list) {
      out.reset();
      return true;
    }
    const std::string path = std::string("PlayerData.") + name;
    int32_t size, version;
    const Value* itemsValue = Member(*list, path, "_items");
    // The tests stop at the first failure, whose message Member or Int has already recorded.
    if (!itemsValue || !Int(*list, "_size", size, path) || !Int(*list, "_version", version, path)) return false;
    const Object* items = doc.Target(*itemsValue);
    if (!items || items->kind != Object::Kind::primitiveArray || items->elementType.primitive != PrimitiveType::int32 ||
        !Vector(*items))
      return Fail(*list, path + "._items is " + Describe(*itemsValue) + ", not a one-dimensional Int32 array");
    // The whole backing array is copied, unused slots included, so a list with _size 3 and four
    // slots hands over all four and its capacity is not lost.
    std::vector<int32_t> slots(static_cast<size_t>(items->length));
    for (size_t i = 0; i < slots.size(); ++i) {
      Value e;
      doc.PrimitiveAt(*items, i, e);
      slots[i] = e.AsInt32();
    }
    // A size equal to the slot count is a full list and passes. With four slots, 5 fails with "is
    // outside 0..4".
    if (size < 0 || static_cast<size_t>(size) > slots.size())
      return Fail(*list, path + "._size " + std::to_string(size) + " is outside 0.." + std::to_string(slots.size()));
    out = SaveList<int32_t>::FromParts(std::move(slots), size, version);
    return true;
  }

  template <class K>
  bool Key(const Object& pair, const std::string& path, K& out) {
    // A string key must be a string object, so a null key is refused; an Int32 key is a primitive
    // and takes the ordinary Int path.
    if constexpr (stringKeys<K>) {
      const Value* v = Member(pair, path, "key");
      if (!v) return false;
      const Object* s = doc.Target(*v);
      if (!s || s->kind != Object::Kind::string) return Fail(pair, path + ".key is " + Describe(*v) + ", not a string");
      out = s->text;
      return true;
    } else {
      return Int(pair, "key", out, path);
    }
  }

  template <class K>
  bool Dictionary(const Object& owner, const char* name, std::optional<SaveDictionary<K, int32_t>>& out) {
    const Object* dict;
    if (!Collection(owner, name, stringKeys<K> ? strippedStringDictionary : strippedIntDictionary, dict)) return false;
    if (!dict) {
      out.reset();
      return true;
    }
    const std::string path = std::string("PlayerData.") + name;
    int32_t version, hashSize;
    // Comparer must be present, but its value is not looked at: the key type alone decides how
    // keys compare here.
    if (!Int(*dict, "Version", version, path) || !Member(*dict, path, "Comparer") ||
        !Int(*dict, "HashSize", hashSize, path))
      return false;
    if (hashSize < 0) return Fail(*dict, path + ".HashSize is negative");
    std::vector<std::pair<K, int32_t>> entries;
    // At HashSize 0 the pairs are not looked for, since .NET leaves that member out of an empty
    // table. Above 0, a missing KeyValuePairs is a fault.
    if (hashSize > 0 && !Pairs(*dict, path, entries)) return false;
    // The number of entries comes from the pair array; HashSize is passed on separately as the
    // table's own size. No value comes back when two entries share a key.
    auto built = SaveDictionary<K, int32_t>::FromParts(std::move(entries), hashSize, version);
    if (!built) return Fail(*dict, path + " holds a key twice");
    out = std::move(*built);
    return true;
  }

  template <class K>
  bool Pairs(const Object& dict, const std::string& path, std::vector<std::pair<K, int32_t>>& entries) {
    const Value* v = Member(dict, path, "KeyValuePairs");
    if (!v) return false;
    const Object* array = doc.Target(*v);
    // The elements must be objects in a binaryArray record, so an array of primitives is refused
    // before any element is read.
    if (!array || array->kind != Object::Kind::array || array->record != nrbf::RecordType::binaryArray || !Vector(*array))
      return Fail(dict, path + ".KeyValuePairs is " + Describe(*v) + ", not a one-dimensional array of pairs");
    const std::string& pairName = stringKeys<K> ? strippedStringPair : strippedIntPair;
    entries.reserve(array->values.size());
    for (size_t i = 0; i < array->values.size(); ++i) {
      const std::string at = path + ".KeyValuePairs[" + std::to_string(i) + "]";
      const Object* pair = doc.Target(array->values[i]);
      if (!pair || StrippedName(*pair) != pairName)
        return Fail(*array, at + " is " + Describe(array->values[i]) + ", not a " + pairName);
      // The entry is added first and filled through references. If a read fails it stays half
      // filled, but Run then returns the error and drops everything.
      auto& [key, value] = entries.emplace_back();
      if (!Key(*pair, at, key) || !Int(*pair, "value", value, at)) return false;
    }
    return true;
  }
};

}  // namespace

// Built on the first call and shared from then on, so the returned reference stays valid.
const SaveRecordCodec::TypeNames& SaveRecordCodec::Names() {
  static const TypeNames names = [] {
    // Closes the bracket that `s` and `i` open, so each is one complete type argument.
    const std::string m = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]";
    const std::string s = "[System.String" + m, i = "[System.Int32" + m;
    const std::string g = "System.Collections.Generic.";
    // The initializers follow the order of TypeNames' fields. Swapping two would compile and write
    // the wrong class names.
    return TypeNames{g + "List`1[" + i + "]",
                     g + "Dictionary`2[" + s + "," + i + "]",
                     g + "Dictionary`2[" + i + "," + i + "]",
                     g + "GenericEqualityComparer`1[" + s + "]",
                     g + "GenericEqualityComparer`1[" + i + "]",
                     g + "KeyValuePair`2[" + s + "," + i + "]",
                     g + "KeyValuePair`2[" + i + "," + i + "]"};
  }();
  return names;
}

std::vector<uint8_t> SaveRecordCodec::Encode(const PlayerData& data, MemberTypes types) {
  SaveRecordWriter writer(types);
  const auto bytes = writer.Write(data);
  // The span points into the local writer's buffer, so the bytes must be copied before the writer
  // goes out of scope.
  return {bytes.begin(), bytes.end()};
}

nrbf::Result<PlayerData> SaveRecordCodec::Decode(std::span<const uint8_t> bytes) {
  nrbf::ReadOptions options;
  // Lets the reader decode class records without member types, as MemberTypes::whenNeeded writes
  // them.
  options.schema = MemberType;
  auto document = nrbf::ReadStream(bytes, options);
  if (!document) return document.error;
  return FromDocument(*document);
}

// The record copies the texts and numbers it keeps, so the document is not needed after the call.
nrbf::Result<PlayerData> SaveRecordCodec::FromDocument(const nrbf::Document& document) {
  return Mapper(document).Run();
}

// Returns false for an unknown class or member and leaves `type` as it was.
bool SaveRecordCodec::MemberType(std::string_view className, std::string_view member, TypeSpec& type) {
  const TypeSpec i32 = TypeSpec::Primitive(PrimitiveType::int32);
  const std::string name = StripAssemblyNames(className);
  auto is = [&type](TypeSpec given) {
    type = std::move(given);
    return true;
  };
  if (name == "PlayerData") {
    bool known = false;
    SaveTable::ForEachMember([&](const auto& row) {
      // The visitor sees all rows even after a match, so `known` makes the later ones return at
      // once.
      if (known || member != row.name) return;
      known = true;
      type = RecordType(row);
    });
    return known;
  }
  if (name == strippedList) {
    if (member == "_items") return is(TypeSpec::PrimitiveArray(PrimitiveType::int32));
    if (member == "_size" || member == "_version") return is(i32);
    return false;
  }
  if (name == strippedStringDictionary || name == strippedIntDictionary) {
    if (member == "Version" || member == "HashSize") return is(i32);
    if (member == "Comparer" || member == "KeyValuePairs") return is(TypeSpec::Object());
    return false;
  }
  if (name == strippedStringPair || name == strippedIntPair) {
    if (member == "value") return is(i32);
    // A member other than these two falls through to the final false.
    if (member == "key") return is(name == strippedStringPair ? TypeSpec::String() : i32);
  }
  return false;
}

// Tracks what each open bracket means, to tell a comma before an assembly name from one between
// arguments. In "List`1[[System.Int32, mscorlib]]" the first bracket is L and the second A; the
// comma under A drops the text up to the closing bracket, giving "List`1[[System.Int32]]".
std::string SaveRecordCodec::StripAssemblyNames(std::string_view name) {
  // Brackets: 'L' opens a list of type arguments, 'A' one argument, 'O' anything else.
  std::string out;
  out.reserve(name.size());
  std::string stack;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '[') {
      const char next = i + 1 < name.size() ? name[i + 1] : '\0';
      // An array suffix is copied whole and stays off the stack, since it holds no argument.
      if (next == ']') {
        out += "[]";
        ++i;
        continue;
      }
      // A comma under L separates two arguments and is kept. Rank brackets such as "[,]" become O,
      // even inside an argument, so their comma is kept too.
      stack += next == '[' ? 'L' : (!stack.empty() && stack.back() == 'L') ? 'A' : 'O';
      out += c;
    } else if (c == ']') {
      // A closing bracket with no partner is copied without popping, so a malformed name cannot
      // empty the stack twice.
      if (!stack.empty()) stack.pop_back();
      out += c;
    } else if (c == ',' && !stack.empty() && stack.back() == 'A') {
      while (i + 1 < name.size() && name[i + 1] != ']') ++i;  // the assembly part of this argument
    } else {
      out += c;
    }
  }
  return out;
}
