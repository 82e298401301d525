/*
 * Encodes records into one reusable buffer in which `used`, not the vector's size, marks the end
 * of the stream. AddShape prepares a class's bytes with zeroed slots for library ids, and
 * FullClassHead copies them and patches the slots, because ids may differ from stream to stream.
 * Begin has to follow the AddShape call of each class name the stream uses, since it sizes the
 * per-name table that ClassHead consults to choose between a full and a short record.
 */
#include "engine/nrbf/StreamWriter.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace nrbf {

namespace {

void AppendInt32(std::vector<uint8_t>& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A LengthPrefixedString's length: 7 bits a byte, low first, the top bit set while more follow.
size_t LengthPrefix(size_t size, uint8_t (&out)[5]) {
  // Size 300 gives AC 02: the low seven bits are 2C, marked with 80 because 2 is still to come.
  // The loop tests at its end, so size 0 still yields one zero byte.
  auto length = static_cast<uint32_t>(size);
  size_t n = 0;
  do {
    uint8_t b = length & 0x7F;
    length >>= 7;
    if (length) b |= 0x80;
    out[n++] = b;
  } while (length);
  return n;
}

void AppendText(std::vector<uint8_t>& out, std::string_view s) {
  uint8_t prefix[5];
  out.insert(out.end(), prefix, prefix + LengthPrefix(s.size(), prefix));
  out.insert(out.end(), s.begin(), s.end());
}

// A member's additional info; a Class member's library id is left as 0 and its offset noted.
void AppendTypeInfo(std::vector<uint8_t>& out, const TypeSpec& type, std::vector<uint32_t>& libraryAt) {
  switch (type.binaryType) {
    case BinaryType::primitive:
    case BinaryType::primitiveArray: out.push_back(static_cast<uint8_t>(type.primitive)); break;
    case BinaryType::systemClass: AppendText(out, type.className); break;
    case BinaryType::klass:
      AppendText(out, type.className);
      libraryAt.push_back(static_cast<uint32_t>(out.size()));
      AppendInt32(out, 0);
      break;
    default: break;
  }
}

// Leaves out the class name, which the caller has already matched. Metadata can be shared only if
// the library, the member names and the member types all agree.
bool SameLayout(const ClassShape& a, const ClassShape& b) {
  return a.library == b.library && a.memberNames == b.memberNames && a.memberTypes == b.memberTypes;
}

}  // namespace

uint32_t StreamWriter::AddShape(const ClassShape& shape) {
  Shape s;
  const bool system = shape.library < 0;
  // Starts as a new name with its own layout, and the loop replaces either one on a match. Three
  // shapes of one class with layouts P, Q, P get layout numbers 0, 1, 0 when they are the first
  // ones added.
  Identity identity{names, static_cast<uint32_t>(shapes.size())};
  for (size_t i = shapes.size(); i-- > 0;) {
    if (shapes[i].name != shape.name) continue;
    identity.name = hot[i].name;
    if (SameLayout(shapes[i], shape)) identity.layout = hot[i].layout;
  }
  if (identity.name == names) ++names;
  const bool types = options.memberTypes;
  s.record = static_cast<uint8_t>(types ? (system ? RecordType::systemClassWithMembersAndTypes : RecordType::classWithMembersAndTypes)
                                        : (system ? RecordType::systemClassWithMembers : RecordType::classWithMembers));
  AppendText(s.metadata, shape.name);
  AppendInt32(s.metadata, static_cast<int32_t>(shape.memberNames.size()));
  for (const std::string& member : shape.memberNames) AppendText(s.metadata, member);
  if (types) {
    // Two passes, because the format puts the type bytes of all members before the additional info
    // of the first.
    for (const TypeSpec& type : shape.memberTypes) s.metadata.push_back(static_cast<uint8_t>(type.binaryType));
    for (const TypeSpec& type : shape.memberTypes) AppendTypeInfo(s.metadata, type, s.libraryAt);
  }
  if (!system) {
    s.classLibraryAt = static_cast<uint32_t>(s.metadata.size());
    AppendInt32(s.metadata, 0);
  }
  shapes.push_back(shape);
  encoded.push_back(std::move(s));
  hot.push_back(identity);
  return static_cast<uint32_t>(shapes.size() - 1);
}

void StreamWriter::Begin(int32_t rootId) {
  // Only the count is reset, so the memory is reused and a span from an earlier Bytes() call will
  // see the new stream's bytes.
  used = 0;
  written.assign(names, Written{});
  Byte(static_cast<uint8_t>(RecordType::serializedStreamHeader));
  Int32(rootId);
  Int32(-1);
  Int32(1);
  Int32(0);
}

void StreamWriter::End() { Byte(static_cast<uint8_t>(RecordType::messageEnd)); }

void StreamWriter::Library(int32_t id, std::string_view name) {
  Byte(static_cast<uint8_t>(RecordType::binaryLibrary));
  Int32(id);
  Text(name);
}

void StreamWriter::FullClassHead(uint32_t shape, int32_t id, int32_t libraryId,
                                 std::span<const int32_t> memberLibraries) {
  const Shape& s = encoded[shape];
  assert(memberLibraries.size() == s.libraryAt.size() && "one library id per Class-typed member");
  Byte(s.record);
  Int32(id);
  // An offset and not a pointer, because Put may grow the buffer and move it.
  const size_t at = used;
  Put(s.metadata.data(), s.metadata.size());
  for (size_t i = 0; i < s.libraryAt.size() && i < memberLibraries.size(); ++i) Patch(at + s.libraryAt[i], memberLibraries[i]);
  if (s.classLibraryAt != ~0u) Patch(at + s.classLibraryAt, libraryId);
  // Replaces the entry for the class name, since a short record repeats the latest full one.
  // Objects of one class with layouts 0, 1, 0 therefore each get a full record.
  written[hot[shape].name] = {true, hot[shape].layout, id};
}

// The record in one go: its bytes are stored straight into the buffer, never staged.
void StreamWriter::StringObject(int32_t id, std::string_view text) {
  // Reserves for the longest prefix but counts only what is used: three bytes of text reserve 13
  // and add 9. Nothing in between may call Reserve, which could move the buffer from under `at`.
  uint8_t* at = Reserve(5 + 5 + text.size());
  at[0] = static_cast<uint8_t>(RecordType::binaryObjectString);
  Store32(at + 1, static_cast<uint32_t>(id));
  uint8_t prefix[5];
  const size_t n = LengthPrefix(text.size(), prefix);
  for (size_t i = 0; i < n; ++i) at[5 + i] = prefix[i];
  if (!text.empty()) std::memcpy(at + 5 + n, text.data(), text.size());
  used += 5 + n + text.size();
}

void StreamWriter::Int32Array(int32_t id, std::span<const int32_t> values) {
  Byte(static_cast<uint8_t>(RecordType::arraySinglePrimitive));
  Int32(id);
  Int32(static_cast<int32_t>(values.size()));
  Byte(static_cast<uint8_t>(PrimitiveType::int32));
  // The stream is little-endian, so on such a machine the values are copied as one block;
  // otherwise each goes through Int32 to get its byte order.
  if constexpr (std::endian::native == std::endian::little) {
    Put(values.data(), values.size_bytes());
  } else {
    for (int32_t v : values) Int32(v);
  }
}

// `elementLibrary` is written for Class elements only, and for other element types it is ignored.
void StreamWriter::ArrayHead(int32_t id, int32_t length, const TypeSpec& element, int32_t elementLibrary) {
  if (element.binaryType == BinaryType::object || element.binaryType == BinaryType::string) {
    Byte(static_cast<uint8_t>(element.binaryType == BinaryType::object ? RecordType::arraySingleObject
                                                                        : RecordType::arraySingleString));
    Int32(id);
    Int32(length);
    return;
  }
  Byte(static_cast<uint8_t>(RecordType::binaryArray));
  Int32(id);
  Byte(static_cast<uint8_t>(BinaryArrayType::single));
  Int32(1);
  Int32(length);
  Byte(static_cast<uint8_t>(element.binaryType));
  switch (element.binaryType) {
    case BinaryType::primitive:
    case BinaryType::primitiveArray: Byte(static_cast<uint8_t>(element.primitive)); break;
    case BinaryType::systemClass: Text(element.className); break;
    case BinaryType::klass:
      Text(element.className);
      Int32(elementLibrary);
      break;
    default: break;
  }
}

void StreamWriter::Nulls(int32_t count) {
  // Picks the shortest form: a single null takes one byte, a run of 2 to 255 takes two, and from
  // 256 on, where the count no longer fits a byte, five.
  if (count == 1) {
    Null();
  } else if (count < 256) {
    Byte(static_cast<uint8_t>(RecordType::objectNullMultiple256));
    Byte(static_cast<uint8_t>(count));
  } else {
    Byte(static_cast<uint8_t>(RecordType::objectNullMultiple));
    Int32(count);
  }
}

// Doubling keeps the number of copies low, and `used + n` covers a request larger than that: with
// 256 bytes, 250 used and 600 wanted, the new size is 850. Pointers taken earlier from Room or
// Reserve become invalid.
void StreamWriter::Grow(size_t n) { buffer.resize(std::max({buffer.size() * 2, used + n, size_t{256}})); }

void StreamWriter::Text(std::string_view s) {
  uint8_t prefix[5];
  Put(prefix, LengthPrefix(s.size(), prefix));
  Put(s.data(), s.size());
}

// Overwrites bytes already counted, so `used` stays as it is.
void StreamWriter::Patch(size_t at, int32_t v) { Store32(buffer.data() + at, static_cast<uint32_t>(v)); }

}  // namespace nrbf
