/*
 * Reads a .NET binary serialization stream into a Document and checks it on the way. One Parser
 * takes the header, then records up to MessageEnd, then looks for missing reference targets,
 * cycles and overlong chains. Objects nest by recursion: a class or array record reads its values,
 * and a value may again be a whole object record. The steps share the read position, the growing
 * document and the list of references met so far. Each helper returns false on failure, and the
 * first error recorded is the one the caller gets.
 */
#include "engine/nrbf/NrbfReader.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

namespace nrbf {
namespace {

std::string Num(int64_t v) { return std::to_string(v); }

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing past U+10FFFF.
// Returns the length of the sequence at s[0], 0 if it is not valid.
size_t Utf8Sequence(const uint8_t* s, size_t n, uint32_t& cp) {
  // Reads s[0] without looking at n, so the caller must have at least one byte.
  const uint8_t c = s[0];
  size_t len;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  // C0 and C1 could begin only overlong forms, and bytes above F4 only values past U+10FFFF, so
  // neither is accepted as a lead byte. C3 A9 gives 3 << 6 | 0x29 = 0xE9.
  if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
  else return 0;
  if (len > n) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((s[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (s[k] & 0x3F);
  }
  // The lead byte alone cannot rule out these cases: E0 80 AF decodes to 0x2F, which fits in one
  // byte.
  if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return len;
}

// Takes an optional minus, digits, and optionally a point with digits on both sides. "-12.50"
// passes; "+1", ".5" and "5." do not.
bool ValidDecimalText(const std::string& t) {
  size_t i = 0;
  if (t.size() > 64) return false;
  if (i < t.size() && t[i] == '-') ++i;
  const size_t intStart = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == intStart) return false;
  if (i == t.size()) return true;
  if (t[i++] != '.') return false;
  const size_t fracStart = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  return i == t.size() && i > fracStart;
}

// Reads one stream once: the position moves only forward, and Run moves the finished document out.
class Parser {
 public:
  Parser(std::span<const uint8_t> b, const ReadOptions& o) : bytes(b), options(o) {}

  Result<Document> Run() {
    // The order matters. References can be resolved only when all objects are known, and
    // CheckGraph looks up their ids with at(), which would throw for an id that ResolveReferences
    // had not confirmed.
    if (!Header() || !Records() || !ResolveReferences() || !CheckGraph()) return error;
    return std::move(doc);
  }

 private:
  std::span<const uint8_t> bytes;
  ReadOptions options;
  size_t pos = 0;
  Document doc;
  ReadError error;
  bool failed = false;
  // How many inline objects deep the reading is now; ValueRecord holds it to maxNesting to bound
  // the recursion.
  int nesting = 0;
  struct PendingReference {
    int32_t id;
    size_t offset;
  };
  // References wait here until the end, because one may name an object that comes later in the
  // stream. The offset lets the error point at the reference itself.
  std::vector<PendingReference> pending;
  // Kept apart from the object ids, so a library and an object may use the same number.
  std::unordered_set<int32_t> libraryIds;

  // pos does not pass the end, since each advance is checked first, so this subtraction cannot
  // wrap.
  size_t Left() const { return bytes.size() - pos; }

  // Keeps the first error and ignores later ones. It returns false so that a caller can report and
  // leave in one statement.
  bool Fail(size_t at, std::string message) {
    if (!failed) {
      failed = true;
      error = {at, std::move(message)};
    }
    return false;
  }

  bool Need(size_t n, const char* what) {
    // Comparing with what is left avoids pos + n, which could overflow.
    if (Left() >= n) return true;
    return Fail(pos, std::string("stream ends inside ") + what + " (" + Num(static_cast<int64_t>(n)) +
                         " bytes needed, " + Num(static_cast<int64_t>(Left())) + " left)");
  }

  bool Bits(size_t n, uint64_t& out, const char* what) {
    if (!Need(n, what)) return false;
    out = 0;
    // Little-endian: 01 02 00 00 gives 0x0201, or 513. pos moves only once all the bytes are known
    // to be there.
    for (size_t i = 0; i < n; ++i) out |= static_cast<uint64_t>(bytes[pos + i]) << (8 * i);
    pos += n;
    return true;
  }

  bool U8(uint8_t& out, const char* what) {
    uint64_t v;
    if (!Bits(1, v, what)) return false;
    out = static_cast<uint8_t>(v);
    return true;
  }

  bool I32(int32_t& out, const char* what) {
    uint64_t v;
    if (!Bits(4, v, what)) return false;
    out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }

  // A count that must not be negative and must fit in what is left at `perItem` bytes each.
  bool Count(int32_t& out, size_t perItem, const char* what) {
    const size_t at = pos;
    if (!I32(out, what)) return false;
    if (out < 0) return Fail(at, std::string(what) + " is negative (" + Num(out) + ")");
    // The product is taken in 64 bits so it cannot wrap. A count of a million with 20 bytes left
    // fails here, before any loop starts on it.
    if (static_cast<uint64_t>(out) * perItem > Left())
      return Fail(at, std::string(what) + " " + Num(out) + " is more than the " + Num(static_cast<int64_t>(Left())) +
                          " bytes left could hold");
    return true;
  }

  bool String(std::string& out, const char* what) {
    const size_t at = pos;
    uint32_t length = 0;
    // The length comes in groups of seven bits, lowest first, and a set top bit means another byte
    // follows. AC 02 is 0x2C + (2 << 7) = 300.
    for (int i = 0;; ++i) {
      if (i == 5) return Fail(at, std::string("length prefix of ") + what + " is longer than 5 bytes");
      uint8_t b;
      if (!U8(b, what)) return false;
      // Four bytes supply 28 bits, so the fifth may add three more before the length passes 31
      // bits.
      if (i == 4 && b > 0x07) return Fail(at, std::string("length of ") + what + " is above 2^31 - 1");
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > Left())
      return Fail(at, std::string(what) + " of " + Num(length) + " bytes, only " + Num(static_cast<int64_t>(Left())) +
                          " left");
    const uint8_t* s = bytes.data() + pos;
    // The whole text is checked before it is copied, so no invalid string reaches the document.
    // Passing length - i stops a sequence at the end of the string from borrowing bytes of the
    // next item.
    for (size_t i = 0; i < length;) {
      uint32_t cp;
      const size_t n = Utf8Sequence(s + i, length - i, cp);
      if (n == 0) return Fail(pos + i, std::string("invalid UTF-8 in ") + what);
      i += n;
    }
    out.assign(reinterpret_cast<const char*>(s), length);
    pos += length;
    return true;
  }

  bool Header() {
    uint8_t type;
    if (!U8(type, "the stream header")) return false;
    if (type != static_cast<uint8_t>(RecordType::serializedStreamHeader))
      return Fail(0, "stream does not begin with a SerializedStreamHeader (record type " + Num(type) + ")");
    int32_t headerId, major, minor;
    // headerId is read only to step over it; rootId is checked later, when all objects are known.
    if (!I32(doc.rootId, "the stream header") || !I32(headerId, "the stream header") ||
        !I32(major, "the stream header") || !I32(minor, "the stream header"))
      return false;
    // The error points at offset 9, where the major version starts after the type byte and two
    // 4-byte ids.
    if (major != 1 || minor != 0)
      return Fail(9, "format version " + Num(major) + "." + Num(minor) + " is not 1.0");
    return true;
  }

  // Loops over top-level records. MessageEnd is the one way to succeed; running out of bytes
  // before it is an error.
  bool Records() {
    for (;;) {
      const size_t at = pos;
      if (Left() == 0) return Fail(pos, "stream ends without MessageEnd");
      const uint8_t type = bytes[pos++];
      switch (static_cast<RecordType>(type)) {
        case RecordType::messageEnd:
          // Set before the check for trailing bytes, so a caller that allows them can tell where
          // the stream stopped.
          doc.end = pos;
          if (Left() != 0 && !options.allowTrailingBytes)
            return Fail(pos, Num(static_cast<int64_t>(Left())) + " bytes after MessageEnd");
          return true;
        case RecordType::binaryLibrary:
          if (!LibraryRecord(at)) return false;
          break;
        case RecordType::classWithId:
        case RecordType::systemClassWithMembers:
        case RecordType::classWithMembers:
        case RecordType::systemClassWithMembersAndTypes:
        case RecordType::classWithMembersAndTypes:
        case RecordType::binaryObjectString:
        case RecordType::binaryArray:
        case RecordType::arraySinglePrimitive:
        case RecordType::arraySingleObject:
        case RecordType::arraySingleString: {
          // The index matters to a value that holds the object; at the top level it is dropped,
          // and the object is found by its id.
          uint32_t index;
          if (!ObjectRecord(type, at, index)) return false;
          break;
        }
        // Nulls, references and typed primitives need an object to hold them, so they are refused
        // here along with unknown type bytes.
        default: return RefuseRecord(type, at, "at the top level");
      }
    }
  }

  bool RefuseRecord(uint8_t type, size_t at, const char* where) {
    return Fail(at, std::string(RecordName(type)) + " (record type " + Num(type) + ") is not allowed " + where);
  }

  bool LibraryRecord(size_t at) {
    Library library;
    if (!I32(library.id, "a BinaryLibrary record")) return false;
    // Id 0 must stay free, because a ClassInfo with libraryId 0 means a system class.
    if (library.id <= 0) return Fail(at, "library id " + Num(library.id) + " is not positive");
    if (!libraryIds.insert(library.id).second) return Fail(at, "library id " + Num(library.id) + " is defined twice");
    if (!String(library.name, "library name")) return false;
    doc.libraries.push_back(std::move(library));
    return true;
  }

  // Adds an empty object and registers its id; the caller fills it in. Adding one may move the
  // others in memory, so callers hold on to the index while nested records are read, not to a
  // reference.
  bool NewObject(int32_t id, size_t at, Object::Kind kind, uint32_t& index) {
    if (id == 0) return Fail(at, "object id 0");
    // The current size is the slot that emplace_back fills below.
    index = static_cast<uint32_t>(doc.objects.size());
    if (!doc.indexById.emplace(id, index).second) return Fail(at, "object id " + Num(id) + " is defined twice");
    Object& object = doc.objects.emplace_back();
    object.kind = kind;
    object.id = id;
    object.offset = at;
    return true;
  }

  // A record that defines an object, at the top level or inside a value.
  bool ObjectRecord(uint8_t type, size_t at, uint32_t& index) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::classWithId:
      case RecordType::systemClassWithMembers:
      case RecordType::classWithMembers:
      case RecordType::systemClassWithMembersAndTypes:
      case RecordType::classWithMembersAndTypes: return ClassRecord(static_cast<RecordType>(type), at, index);
      case RecordType::binaryObjectString: {
        int32_t id;
        std::string text;
        if (!I32(id, "a BinaryObjectString record") || !String(text, "string value")) return false;
        if (!NewObject(id, at, Object::Kind::string, index)) return false;
        doc.objects[index].text = std::move(text);
        return true;
      }
      case RecordType::arraySinglePrimitive: return SinglePrimitiveArray(at, index);
      case RecordType::arraySingleObject:
      case RecordType::arraySingleString: return SingleArray(static_cast<RecordType>(type), at, index);
      case RecordType::binaryArray: return BinaryArrayRecord(at, index);
      default: return RefuseRecord(type, at, "here");
    }
  }

  // Two passes, because the stream lists the type bytes of all members first and their extra
  // details after that, in the same order. For an Int32 member and a class member: two type bytes,
  // then the primitive code, then the class name and library id.
  bool TypeSpecs(int32_t count, std::vector<TypeSpec>& out) {
    for (int32_t i = 0; i < count; ++i) {
      const size_t at = pos;
      uint8_t bt;
      if (!U8(bt, "member types")) return false;
      // primitiveArray is the highest value accepted, which makes the cast below valid.
      if (bt > static_cast<uint8_t>(BinaryType::primitiveArray))
        return Fail(at, "binary type " + Num(bt) + " of member " + Num(i) + " is not a BinaryTypeEnum value");
      out.emplace_back().binaryType = static_cast<BinaryType>(bt);
    }
    for (TypeSpec& memberType : out)
      if (!AdditionalInfo(memberType)) return false;
    return true;
  }

  bool AdditionalInfo(TypeSpec& memberType) {
    const size_t at = pos;
    switch (memberType.binaryType) {
      case BinaryType::primitive:
      case BinaryType::primitiveArray: {
        uint8_t code;
        if (!U8(code, "a primitive type code")) return false;
        if (!IsValuePrimitive(code)) return Fail(at, "primitive type code " + Num(code) + " cannot carry a value");
        memberType.primitive = static_cast<PrimitiveType>(code);
        return true;
      }
      case BinaryType::systemClass: return String(memberType.className, "class name");
      case BinaryType::klass: return String(memberType.className, "class name") && I32(memberType.libraryId, "a library id");
      // The other types have no details in the stream, so nothing is consumed.
      default: return true;
    }
  }

  bool ClassRecord(RecordType type, size_t at, uint32_t& index) {
    int32_t id;
    if (!I32(id, "a class record")) return false;
    uint32_t classIndex;
    if (type == RecordType::classWithId) {
      int32_t metadataId;
      if (!I32(metadataId, "a ClassWithId record")) return false;
      // The metadata id is the id of an earlier object of the class, not of the class itself. The
      // new object is registered further down, so it cannot serve as its own source.
      const Object* meta = doc.FindId(metadataId);
      if (!meta || meta->kind != Object::Kind::classInstance)
        return Fail(at, "ClassWithId " + Num(id) + " takes its metadata from id " + Num(metadataId) +
                            ", which is no class read before it");
      // Both objects now share one ClassInfo.
      classIndex = meta->classIndex;
    } else {
      ClassInfo info;
      if (!ClassMetadata(type, at, info)) return false;
      classIndex = static_cast<uint32_t>(doc.classes.size());
      doc.classes.push_back(std::move(info));
    }
    // The object is registered and given its class before its members are read, so a nested
    // ClassWithId can already take its metadata from this object.
    if (!NewObject(id, at, Object::Kind::classInstance, index)) return false;
    doc.objects[index].classIndex = classIndex;
    return MemberValues(index, classIndex);
  }

  // Name, members, their types (from the record, or from the schema for records 2 and 3)
  // and the library.
  bool ClassMetadata(RecordType type, size_t at, ClassInfo& info) {
    const bool withTypes =
        type == RecordType::systemClassWithMembersAndTypes || type == RecordType::classWithMembersAndTypes;
    const bool withLibrary = type == RecordType::classWithMembers || type == RecordType::classWithMembersAndTypes;
    int32_t count;
    // A member needs at least one byte for the length prefix of its name, and one more for its
    // type when types are in the record.
    if (!String(info.name, "class name") || !Count(count, withTypes ? 2 : 1, "member count")) return false;
    // Containers grow as items are read, never sized from a count in the file.
    std::unordered_set<std::string> seen;
    for (int32_t i = 0; i < count; ++i) {
      const size_t nameAt = pos;
      std::string& name = info.memberNames.emplace_back();
      if (!String(name, "member name")) return false;
      // Document::Member returns the first match by name, so a second member of the same name
      // could not be reached.
      if (!seen.insert(name).second) return Fail(nameAt, "member \"" + name + "\" appears twice in " + info.name);
    }
    // Either way memberTypes ends up as long as memberNames, which MemberValues relies on when it
    // counts values.
    if (withTypes ? !TypeSpecs(count, info.memberTypes) : !SchemaTypes(type, at, info)) return false;
    if (!withLibrary) return true;
    const size_t libAt = pos;
    if (!I32(info.libraryId, "a library id")) return false;
    // The library record has to come first; there is no later pass that would find it.
    if (!libraryIds.count(info.libraryId))
      return Fail(libAt, "library id " + Num(info.libraryId) + " of class " + info.name + " is not defined before it");
    return true;
  }

  // Without a type, the reader cannot tell how many bytes a member takes, so a missing answer ends
  // the read. The test for a schema sits inside the loop, so a class without members passes
  // without one.
  bool SchemaTypes(RecordType type, size_t at, ClassInfo& info) {
    const std::string record = RecordName(static_cast<uint8_t>(type));
    for (const std::string& member : info.memberNames) {
      TypeSpec& memberType = info.memberTypes.emplace_back();
      if (!options.schema)
        return Fail(at, record + " carries no member types, and no schema is given for class " + info.name);
      if (!options.schema(info.name, member, memberType))
        return Fail(at, record + " carries no member types, and the schema has none for member \"" + member +
                            "\" of class " + info.name);
      const bool primitive = memberType.binaryType == BinaryType::primitive || memberType.binaryType == BinaryType::primitiveArray;
      // The schema's answer gets the same test as a type code found in the stream.
      if (primitive && !IsValuePrimitive(static_cast<uint8_t>(memberType.primitive)))
        return Fail(at, "the schema gives member \"" + member + "\" an invalid primitive type");
    }
    return true;
  }

  bool MemberValues(uint32_t index, uint32_t classIndex) {
    const size_t count = doc.classes[classIndex].memberTypes.size();
    // Collected locally, because a nested record may grow doc.objects and leave a reference to
    // this object dangling.
    std::vector<Value> values;
    for (size_t i = 0; i < count; ++i) {
      // Copied out: nested records may grow doc.classes under us.
      const BinaryType bt = doc.classes[classIndex].memberTypes[i].binaryType;
      const PrimitiveType pt = doc.classes[classIndex].memberTypes[i].primitive;
      Value& v = values.emplace_back();
      // A member with a primitive type is stored as bare bytes with no record type in front; the
      // others begin with a record.
      if (bt == BinaryType::primitive ? !Primitive(pt, v) : !ValueRecord(v, false)) return false;
    }
    doc.objects[index].values = std::move(values);
    return true;
  }

  // A value that is a record: a null, a reference, a boxed primitive or an object defined here.
  bool ValueRecord(Value& out, bool inArray) {
    // Loops only because library records may stand in front of the value; the other cases return.
    for (;;) {
      const size_t at = pos;
      uint8_t type;
      if (!U8(type, "a value record")) return false;
      switch (static_cast<RecordType>(type)) {
        case RecordType::binaryLibrary:
          if (!LibraryRecord(at)) return false;
          continue;
        case RecordType::objectNull: out = Value{}; return true;
        case RecordType::objectNullMultiple256:
        case RecordType::objectNullMultiple: {
          // A run stands for several elements, while a class member has room for one value.
          if (!inArray) return RefuseRecord(type, at, "outside an array");
          int32_t count;
          if (type == static_cast<uint8_t>(RecordType::objectNullMultiple256)) {
            uint8_t small;
            if (!U8(small, "ObjectNullMultiple256")) return false;
            count = small;
          } else if (!I32(count, "ObjectNullMultiple")) {
            return false;
          }
          // A run of 0 is refused, since it would add an entry that fills no element.
          if (count < 1) return Fail(at, "null run of " + Num(count));
          out = Value{};
          out.kind = Value::Kind::nullRun;
          out.index = static_cast<uint32_t>(count);
          out.id = static_cast<int32_t>(at);  // where the run was, for the array's check
          return true;
        }
        case RecordType::memberReference:
          out = Value{};
          out.kind = Value::Kind::reference;
          if (!I32(out.id, "a MemberReference")) return false;
          pending.push_back({out.id, at});
          return true;
        case RecordType::memberPrimitiveTyped: {
          uint8_t code;
          if (!U8(code, "MemberPrimitiveTyped")) return false;
          // The offset is one past the record type, at the code byte itself.
          if (!IsValuePrimitive(code)) return Fail(at + 1, "primitive type code " + Num(code) + " cannot carry a value");
          return Primitive(static_cast<PrimitiveType>(code), out);
        }
        default: break;
      }
      // The recursion of objects inside objects passes through here, so this test bounds the stack
      // depth whatever the stream holds.
      if (nesting >= options.maxNesting)
        return Fail(at, "records nested more than " + Num(options.maxNesting) + " deep");
      ++nesting;
      uint32_t index = 0;
      const bool ok = ObjectRecord(type, at, index);
      --nesting;
      if (!ok) return false;
      // out belongs to the caller's local vector, so it is still valid after nested records have
      // grown the document.
      out = Value{};
      out.kind = Value::Kind::object;
      out.index = index;
      return true;
    }
  }

  bool Primitive(PrimitiveType type, Value& out) {
    const size_t at = pos;
    out = Value{};
    out.kind = Value::Kind::primitive;
    out.type = type;
    // Fixed-size types go through Bits and then a range check; Char and Decimal vary in length and
    // are handled below.
    if (const size_t size = FixedSize(type)) {
      if (!Bits(size, out.bits, PrimitiveName(type))) return false;
      return CheckPrimitive(type, out.bits, at);
    }
    if (type == PrimitiveType::chr) {
      if (!Need(1, "a Char")) return false;
      uint32_t cp;
      const size_t n = Utf8Sequence(bytes.data() + pos, Left(), cp);
      // Four UTF-8 bytes encode a character above U+FFFF, which takes two UTF-16 units and so
      // cannot be one Char.
      if (n == 0 || n == 4) return Fail(at, "Char is not one UTF-8 encoded UTF-16 unit");
      pos += n;
      out.bits = cp;
      return true;
    }
    if (type == PrimitiveType::decimal) {
      std::string text;
      if (!String(text, "Decimal")) return false;
      if (!ValidDecimalText(text)) return Fail(at, "Decimal \"" + text + "\" is not a decimal number");
      // The text does not fit in bits, so the value holds its place in doc.decimals.
      out.index = static_cast<uint32_t>(doc.decimals.size());
      doc.decimals.push_back(std::move(text));
      return true;
    }
    return Fail(at, std::string("primitive type ") + PrimitiveName(type) + " cannot carry a value");
  }

  bool CheckPrimitive(PrimitiveType type, uint64_t bits, size_t at) {
    if (type == PrimitiveType::boolean && bits > 1) return Fail(at, "Boolean byte " + Num(static_cast<int64_t>(bits)) + " is neither 0 nor 1");
    // The mask takes off the two kind bits so that only ticks are compared. Left in, the UTC kind
    // would add 2^62 and make ordinary dates fail.
    if (type == PrimitiveType::dateTime && static_cast<int64_t>(bits & 0x3FFFFFFFFFFFFFFFULL) > maxDateTimeTicks)
      return Fail(at, "DateTime ticks are past 9999-12-31");
    return true;
  }

  bool PrimitiveElements(uint32_t index, PrimitiveType type, int64_t count) {
    const size_t at = pos;
    const size_t size = FixedSize(type);
    // Callers keep count between 0 and 2^31 - 1, so the product fits in 64 bits. An element of
    // varying length takes at least one byte.
    const uint64_t need = static_cast<uint64_t>(count) * (size ? size : 1);
    if (need > Left())
      return Fail(at, "array of " + Num(count) + " " + PrimitiveName(type) + " needs at least " +
                          Num(static_cast<int64_t>(need)) + " bytes, " + Num(static_cast<int64_t>(Left())) + " left");
    // Primitive elements define no objects, so this reference holds while they are read.
    Object& array = doc.objects[index];
    array.kind = Object::Kind::primitiveArray;
    array.elementType = TypeSpec::Primitive(type);
    array.length = count;
    if (size) {
      // Elements are checked one by one, then copied as a block, so raw holds no value that
      // CheckPrimitive refused.
      for (int64_t i = 0; i < count; ++i) {
        uint64_t bits = 0;
        for (size_t b = 0; b < size; ++b) bits |= static_cast<uint64_t>(bytes[pos + i * size + b]) << (8 * b);
        if (!CheckPrimitive(type, bits, pos + i * size)) return false;
      }
      array.raw.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                       bytes.begin() + static_cast<std::ptrdiff_t>(pos + need));
      pos += need;
      return true;
    }
    std::vector<Value> values;
    for (int64_t i = 0; i < count; ++i)
      if (!Primitive(type, values.emplace_back())) return false;
    doc.objects[index].values = std::move(values);
    return true;
  }

  bool RecordElements(uint32_t index, int64_t count) {
    std::vector<Value> values;
    // Counts elements, not entries. A string, a run of 3 nulls and another string make three
    // entries but fill 5 elements.
    int64_t filled = 0;
    while (filled < count) {
      Value& v = values.emplace_back();
      if (!ValueRecord(v, true)) return false;
      if (v.kind != Value::Kind::nullRun) {
        ++filled;
        continue;
      }
      // A run must end within the array: with 2 elements left, a run of 3 is an error and is not
      // cut short.
      if (v.index > count - filled)
        return Fail(static_cast<size_t>(v.id), "run of " + Num(v.index) + " nulls passes the end of the array (" +
                                                   Num(count - filled) + " elements left)");
      filled += v.index;
      // The offset kept in id has served its purpose, so the field goes back to its default.
      v.id = 0;
    }
    // Looked up only now, because nested records may have moved the objects during the loop.
    Object& array = doc.objects[index];
    array.length = count;
    array.values = std::move(values);
    return true;
  }

  bool SinglePrimitiveArray(size_t at, uint32_t& index) {
    int32_t id, length;
    uint8_t code;
    // The element type follows the length, so this checks for one byte per element;
    // PrimitiveElements repeats the check with the real size.
    if (!I32(id, "an ArraySinglePrimitive record") || !Count(length, 1, "array length")) return false;
    const size_t codeAt = pos;
    if (!U8(code, "an ArraySinglePrimitive record")) return false;
    if (!IsValuePrimitive(code)) return Fail(codeAt, "primitive type code " + Num(code) + " cannot carry a value");
    if (!NewObject(id, at, Object::Kind::primitiveArray, index)) return false;
    doc.objects[index].record = RecordType::arraySinglePrimitive;
    doc.objects[index].lengths = {length};
    return PrimitiveElements(index, static_cast<PrimitiveType>(code), length);
  }

  bool SingleArray(RecordType type, size_t at, uint32_t& index) {
    int32_t id, length;
    if (!I32(id, RecordName(static_cast<uint8_t>(type))) || !I32(length, "array length")) return false;
    // The length sits 5 bytes into the record, after the type byte and the 4-byte id.
    if (length < 0) return Fail(at + 5, "array length is negative (" + Num(length) + ")");
    // The length cannot be held against the bytes left, since one short null run may cover many
    // elements. With nothing left at all, Need fails and writes the message.
    if (length > 0 && Left() == 0) return Need(1, "array elements");
    if (!NewObject(id, at, Object::Kind::array, index)) return false;
    Object& array = doc.objects[index];
    array.record = type;
    array.lengths = {length};
    array.elementType = type == RecordType::arraySingleString ? TypeSpec::String() : TypeSpec::Object();
    return RecordElements(index, length);
  }

  bool BinaryArrayRecord(size_t at, uint32_t& index) {
    int32_t id, rank;
    uint8_t arrayType;
    if (!I32(id, "a BinaryArray record") || !U8(arrayType, "a BinaryArray record")) return false;
    if (arrayType > static_cast<uint8_t>(BinaryArrayType::rectangularOffset))
      return Fail(at + 5, "array type " + Num(arrayType) + " is not a BinaryArrayTypeEnum value");
    const auto kind = static_cast<BinaryArrayType>(arrayType);
    const bool offsets = kind == BinaryArrayType::singleOffset || kind == BinaryArrayType::jaggedOffset ||
                         kind == BinaryArrayType::rectangularOffset;
    const bool rectangular = kind == BinaryArrayType::rectangular || kind == BinaryArrayType::rectangularOffset;
    const size_t rankAt = pos;
    // A dimension takes 4 bytes for its length and, in the offset kinds, 4 more for its lower
    // bound.
    if (!Count(rank, offsets ? 8 : 4, "array rank")) return false;
    if (rank < 1 || rank > 32 || (!rectangular && rank != 1))
      return Fail(rankAt, "rank " + Num(rank) + " does not fit a " + (rectangular ? "rectangular" : "single or jagged") + " array");
    std::vector<int32_t> lengths(static_cast<size_t>(rank)), lowerBounds;
    int64_t total = 1;
    for (int32_t& length : lengths) {
      const size_t lengthAt = pos;
      if (!I32(length, "array lengths")) return false;
      if (length < 0) return Fail(lengthAt, "array length is negative (" + Num(length) + ")");
      // total is at most 2^31 - 1 before each step, so the product cannot overflow 64 bits.
      // Lengths 3 and 4 give 12 elements; one length of 0 empties the whole array.
      total *= length;
      if (total > INT32_MAX) return Fail(lengthAt, "array of more than 2^31 - 1 elements");
    }
    // The bounds follow after all the lengths. They are stored for the caller and do not affect
    // how many elements are read.
    if (offsets) {
      lowerBounds.resize(static_cast<size_t>(rank));
      for (int32_t& bound : lowerBounds)
        if (!I32(bound, "array lower bounds")) return false;
    }
    TypeSpec element;
    const size_t typeAt = pos;
    uint8_t bt;
    if (!U8(bt, "the array's element type")) return false;
    if (bt > static_cast<uint8_t>(BinaryType::primitiveArray))
      return Fail(typeAt, "element binary type " + Num(bt) + " is not a BinaryTypeEnum value");
    element.binaryType = static_cast<BinaryType>(bt);
    if (!AdditionalInfo(element)) return false;
    // Only bare primitives are stored as raw bytes. An element that is itself a primitive array
    // comes as a record or a null.
    const bool primitive = element.binaryType == BinaryType::primitive;
    if (!NewObject(id, at, primitive ? Object::Kind::primitiveArray : Object::Kind::array, index)) return false;
    // The reference is used up to the type and not after, since reading the elements may move the
    // objects.
    Object& array = doc.objects[index];
    array.record = RecordType::binaryArray;
    array.arrayType = kind;
    array.lengths = std::move(lengths);
    array.lowerBounds = std::move(lowerBounds);
    array.elementType = element;
    if (primitive) return PrimitiveElements(index, element.primitive, total);
    return RecordElements(index, total);
  }

  bool ResolveReferences() {
    // The root id is at offset 1, right after the header's type byte.
    if (!doc.FindId(doc.rootId)) return Fail(1, "root id " + Num(doc.rootId) + " is never defined");
    for (const PendingReference& ref : pending)
      if (!doc.FindId(ref.id)) return Fail(ref.offset, "reference to id " + Num(ref.id) + ", which is never defined");
    return true;
  }

  // Gives -1 for values that lead to no object. A null run must be among them, because its index
  // field is a count and not an object.
  int32_t ChildIndex(const Value& v) const {
    if (v.kind == Value::Kind::object) return static_cast<int32_t>(v.index);
    if (v.kind == Value::Kind::reference) return static_cast<int32_t>(doc.indexById.at(v.id));
    return -1;
  }

  // No cycles, and no path of references and inline records longer than maxChain objects.
  // Iterative, so a hostile graph cannot exhaust the stack.
  bool CheckGraph() {
    // Walks depth first with its own stack. An object is marked 1 when it enters the path and 2
    // when its children are done, and height then holds the longest chain starting from it,
    // counted in objects.
    const size_t n = doc.objects.size();
    std::vector<uint8_t> state(n, 0);  // 0 new, 1 on the path, 2 done
    std::vector<int> height(n, 0);
    struct Frame {
      uint32_t node;
      size_t next;
    };
    std::vector<Frame> path;
    // Starts from each object in turn, so objects that the root does not reach are checked too.
    for (uint32_t start = 0; start < n; ++start) {
      if (state[start]) continue;
      path.push_back({start, 0});
      state[start] = 1;
      while (!path.empty()) {
        // push_back below may move the frames, so top is not touched after it.
        Frame& top = path.back();
        const Object& object = doc.objects[top.node];
        if (top.next < object.values.size()) {
          const int32_t child = ChildIndex(object.values[top.next++]);
          if (child < 0) continue;
          // The child is still on the path, so following it closes a loop. An object that refers
          // to itself is caught here as well.
          if (state[child] == 1)
            return Fail(object.offset, "reference cycle: object " + Num(object.id) + " leads back to object " +
                                           Num(doc.objects[child].id));
          // A child that is already done is not entered again, so an object shared by many others
          // is walked once.
          if (state[child] == 0) {
            state[child] = 1;
            path.push_back({static_cast<uint32_t>(child), 0});
          }
          continue;
        }
        int h = 0;
        // The children are all done by now, so their heights are final. For A to B to C, C gets 1,
        // B gets 2 and A gets 3.
        for (const Value& v : object.values)
          if (const int32_t child = ChildIndex(v); child >= 0) h = std::max(h, height[child]);
        height[top.node] = h + 1;
        if (height[top.node] > options.maxChain)
          return Fail(object.offset, "more than " + Num(options.maxChain) + " objects on one chain of references");
        state[top.node] = 2;
        path.pop_back();
      }
    }
    return true;
  }
};

}  // namespace

// Uses a new Parser for each call. The document copies its texts and raw arrays, so the input
// bytes need to last only until this returns.
Result<Document> ReadStream(std::span<const uint8_t> bytes, const ReadOptions& options) {
  return Parser(bytes, options).Run();
}

}  // namespace nrbf
