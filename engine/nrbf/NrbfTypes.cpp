/*
 * Classifies record-grammar codes and turns them into fixed text without touching a stream. The
 * name functions return string literals or static text that the caller must not free, with a
 * fallback for codes they don't know, so a code need not be validated before it is named.
 */
#include "engine/nrbf/NrbfTypes.h"

namespace nrbf {

// Code 4 is a gap in the numbering, and the upper bound shuts out Null (17) and String (18); 0,
// the unset default, fails the lower bound.
bool IsValuePrimitive(uint8_t code) {
  return (code >= 1 && code <= 16) && code != 4;
}

// Zero also comes back for none, null, string and unlisted codes, so test for it before dividing
// by the result.
size_t FixedSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::boolean:
    case PrimitiveType::byte:
    case PrimitiveType::sbyte: return 1;
    case PrimitiveType::int16:
    case PrimitiveType::uint16: return 2;
    case PrimitiveType::int32:
    case PrimitiveType::uint32:
    case PrimitiveType::single: return 4;
    case PrimitiveType::dbl:
    case PrimitiveType::int64:
    case PrimitiveType::uint64:
    case PrimitiveType::timeSpan:
    case PrimitiveType::dateTime: return 8;
    default: return 0;
  }
}

const char* PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::boolean: return "Boolean";
    case PrimitiveType::byte: return "Byte";
    case PrimitiveType::chr: return "Char";
    case PrimitiveType::decimal: return "Decimal";
    case PrimitiveType::dbl: return "Double";
    case PrimitiveType::int16: return "Int16";
    case PrimitiveType::int32: return "Int32";
    case PrimitiveType::int64: return "Int64";
    case PrimitiveType::sbyte: return "SByte";
    case PrimitiveType::single: return "Single";
    case PrimitiveType::timeSpan: return "TimeSpan";
    case PrimitiveType::dateTime: return "DateTime";
    case PrimitiveType::uint16: return "UInt16";
    case PrimitiveType::uint32: return "UInt32";
    case PrimitiveType::uint64: return "UInt64";
    case PrimitiveType::null: return "Null";
    case PrimitiveType::string: return "String";
    default: return "(invalid primitive type)";
  }
}

const char* RecordName(uint8_t recordType) {
  static const char* const names[] = {
      "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
      "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString", "BinaryArray",
      "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd", "BinaryLibrary",
      "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive", "ArraySingleObject",
      "ArraySingleString"};
  // The code is the index, so the table must keep the order of RecordType from 0 to 17; 18 to 20
  // end up as unknown.
  if (recordType < sizeof(names) / sizeof(names[0])) return names[recordType];
  if (recordType == 21) return "MethodCall";
  if (recordType == 22) return "MethodReturn";
  return "unknown record type";
}

}  // namespace nrbf
