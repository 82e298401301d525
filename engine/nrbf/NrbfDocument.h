#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/NrbfTypes.h"

namespace nrbf {

// One member value or array element as read. Compact: primitives keep their raw bits.
struct Value {
  enum class Kind : uint8_t {
    null,       // ObjectNull
    nullRun,    // ObjectNullMultiple(256) in an array: `index` nulls in a row
    primitive,  // raw value (members typed Primitive, array elements, MemberPrimitiveTyped)
    reference,  // MemberReference to `id`, resolved when the stream ends
    object,     // a record defined right here (inline struct, string, array): objects[index]
  };
  Kind kind = Kind::null;
  PrimitiveType type = PrimitiveType::none;
  int32_t id = 0;
  uint32_t index = 0;  // object index; null count of a run; Decimal: index into Document::decimals
  uint64_t bits = 0;   // primitive bits, zero-extended; Char: the UTF-16 unit

  bool IsNull() const { return kind == Kind::null; }
  bool IsPrimitive(PrimitiveType t) const { return kind == Kind::primitive && type == t; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  int64_t AsInt64() const { return static_cast<int64_t>(bits); }
  bool AsBool() const { return bits != 0; }
};

// Class metadata, shared by every object that reuses it through ClassWithId.
struct ClassInfo {
  std::string name;
  int32_t libraryId = 0;  // 0: a system class (no library)
  std::vector<std::string> memberNames;
  std::vector<TypeSpec> memberTypes;
};

struct Library {
  int32_t id = 0;
  std::string name;
};

struct Object {
  enum class Kind : uint8_t { classInstance, string, primitiveArray, array };
  Kind kind = Kind::classInstance;
  int32_t id = 0;
  size_t offset = 0;        // of the record that defined it
  uint32_t classIndex = 0;  // classInstance: Document::classes
  // classInstance: one value per member in ClassInfo order. array: the elements, null
  // runs kept as one entry. primitiveArray of Char or Decimal: one primitive per element.
  std::vector<Value> values;
  std::string text;  // string
  // Arrays (ArraySingle* records are single arrays of rank 1).
  RecordType record = RecordType::binaryArray;
  BinaryArrayType arrayType = BinaryArrayType::single;
  std::vector<int32_t> lengths;
  std::vector<int32_t> lowerBounds;
  TypeSpec elementType;
  int64_t length = 0;        // number of elements, the product of the lengths
  std::vector<uint8_t> raw;  // primitiveArray of a fixed-size type: length × size bytes, little-endian
};

// A whole stream as read: every object by id, with lookups by member name. The reader
// creates no types; names are only text here.
class Document {
 public:
  int32_t rootId = 0;
  size_t end = 0;  // the offset just past MessageEnd
  std::vector<Library> libraries;
  std::vector<ClassInfo> classes;
  std::vector<Object> objects;
  std::vector<std::string> decimals;
  std::unordered_map<int32_t, uint32_t> indexById;

  const Object* Root() const { return FindId(rootId); }
  const Object* FindId(int32_t id) const;
  // The object a value stands for (defined inline or referenced); null for nulls and primitives.
  const Object* Target(const Value& value) const;
  const ClassInfo* ClassOf(const Object& object) const;
  // A class member by name; null when the class has no such member.
  const Value* Member(const Object& object, std::string_view name) const;
  // Element `i` of a fixed-size primitive array, as a primitive value.
  bool PrimitiveAt(const Object& array, size_t i, Value& out) const;
};

}  // namespace nrbf
