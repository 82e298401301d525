#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The enumerations of the MS-NRBF record grammar (see shared/NRBF.md), shared by the
// reader and the writer. Everything in the format is little-endian.
namespace nrbf {

enum class RecordType : uint8_t {
  serializedStreamHeader = 0,
  classWithId = 1,
  systemClassWithMembers = 2,
  classWithMembers = 3,
  systemClassWithMembersAndTypes = 4,
  classWithMembersAndTypes = 5,
  binaryObjectString = 6,
  binaryArray = 7,
  memberPrimitiveTyped = 8,
  memberReference = 9,
  objectNull = 10,
  messageEnd = 11,
  binaryLibrary = 12,
  objectNullMultiple256 = 13,
  objectNullMultiple = 14,
  arraySinglePrimitive = 15,
  arraySingleObject = 16,
  arraySingleString = 17,
};

enum class BinaryType : uint8_t {
  primitive = 0,
  string = 1,
  object = 2,
  systemClass = 3,
  klass = 4,  // "Class" in the format's own naming
  objectArray = 5,
  stringArray = 6,
  primitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  none = 0,  // not a valid code; the default of an unset field
  boolean = 1,
  byte = 2,
  chr = 3,  // "Char": one UTF-16 unit, stored as its UTF-8 bytes
  decimal = 5,
  dbl = 6,
  int16 = 7,
  int32 = 8,
  int64 = 9,
  sbyte = 10,
  single = 11,
  timeSpan = 12,
  dateTime = 13,
  uint16 = 14,
  uint32 = 15,
  uint64 = 16,
  null = 17,
  string = 18,
};

enum class BinaryArrayType : uint8_t {
  single = 0,
  jagged = 1,
  rectangular = 2,
  singleOffset = 3,
  jaggedOffset = 4,
  rectangularOffset = 5,
};

// A primitive code that may stand for a member's or an array element's value.
// Null and String are codes of the grammar but never carry a value in this position.
bool IsValuePrimitive(uint8_t code);
// Bytes of a fixed-size primitive; 0 for Char and Decimal, whose size varies.
size_t FixedSize(PrimitiveType type);
const char* PrimitiveName(PrimitiveType type);
const char* RecordName(uint8_t recordType);

// How a member or an array element is declared: the binary type and its additional info.
struct TypeSpec {
  BinaryType binaryType = BinaryType::primitive;
  PrimitiveType primitive = PrimitiveType::none;  // Primitive and PrimitiveArray
  std::string className;                           // SystemClass and Class
  int32_t libraryId = 0;                           // Class (reader: the id in the file; writer: a library index)

  static TypeSpec Primitive(PrimitiveType type) { return {BinaryType::primitive, type, {}, 0}; }
  static TypeSpec String() { return {BinaryType::string, PrimitiveType::none, {}, 0}; }
  static TypeSpec Object() { return {BinaryType::object, PrimitiveType::none, {}, 0}; }
  static TypeSpec SystemClass(std::string name) { return {BinaryType::systemClass, PrimitiveType::none, std::move(name), 0}; }
  static TypeSpec Class(std::string name, int32_t library) { return {BinaryType::klass, PrimitiveType::none, std::move(name), library}; }
  static TypeSpec PrimitiveArray(PrimitiveType type) { return {BinaryType::primitiveArray, type, {}, 0}; }
  bool operator==(const TypeSpec&) const = default;
};

// Ticks of .NET's DateTime.MaxValue (9999-12-31 23:59:59.9999999).
constexpr int64_t maxDateTimeTicks = 3155378975999999999LL;

}  // namespace nrbf
