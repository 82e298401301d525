#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/NrbfDocument.h"
#include "engine/nrbf/Result.h"
#include "game/state/PlayerData.h"

// PlayerData to and from the bytes of a save file: the stream .NET's
// serializer writes for the record, byte for byte, and back. Reading maps members by name:
// unknown members are ignored, a missing member or one of another type fails the read,
// and only the record's own shape is accepted (lists of Int32, dictionaries of String or
// Int32 to Int32). No exceptions; a failed read names the byte offset and the fault.
class SaveRecordCodec {
 public:
  static constexpr const char* libraryName = "Pelmora, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  // The type names .NET (mscorlib 4.0) writes for the record's collections.
  struct TypeNames {
    std::string list, stringDictionary, intDictionary, stringComparer, intComparer, stringPair, intPair;
  };
  static const TypeNames& Names();

  // `always` writes what BinaryFormatter writes by default; `whenNeeded` leaves the member
  // types out of class records, as it does when set to write types only when needed.
  enum class MemberTypes { always, whenNeeded };

  // A copy of SaveRecordWriter's bytes; a caller that saves often keeps a writer instead.
  static std::vector<uint8_t> Encode(const PlayerData& data, MemberTypes types = MemberTypes::always);
  static nrbf::Result<PlayerData> Decode(std::span<const uint8_t> bytes);
  static nrbf::Result<PlayerData> FromDocument(const nrbf::Document& document);

  // A .NET type name without its assembly parts:
  // "List`1[[System.Int32, mscorlib, Version=4.0.0.0, ...]]" -> "List`1[[System.Int32]]".
  static std::string StripAssemblyNames(std::string_view typeName);
  // The member types of the record's classes, for records that carry none.
  static bool MemberType(std::string_view className, std::string_view member, nrbf::TypeSpec& type);
};
