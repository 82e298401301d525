#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "engine/nrbf/NrbfTypes.h"
#include "engine/nrbf/NrbfWriter.h"

namespace nrbf {

// Writes a stream record by record, straight into one buffer that keeps its capacity from
// one stream to the next; nothing is built first. The caller walks its objects in the
// serializer's order (root, then referenced objects first met first written) and numbers
// them with ObjectIds. Class metadata is encoded once, when a shape is added, and each
// stream writes it in full for the first object of a class and as ClassWithId after, as
// WriteStream does, so equal walks give equal bytes.
class StreamWriter {
 public:
  explicit StreamWriter(WriteOptions options = {}) : options(options) {}

  // Kept for every later stream. A Class-typed member's library id is given at each full
  // record (memberLibraries, in member order); `library` >= 0 marks a non-system class.
  uint32_t AddShape(const ClassShape& shape);

  void Begin(int32_t rootId);  // empties the buffer and writes the stream header
  void End();                  // MessageEnd
  std::span<const uint8_t> Bytes() const { return {buffer.data(), used}; }

  void Library(int32_t id, std::string_view name);
  // The head of a class record; its member values follow. `libraryId` for a non-system class.
  void ClassHead(uint32_t shape, int32_t id, int32_t libraryId = 0, std::span<const int32_t> memberLibraries = {}) {
    const Written& last = written[hot[shape].name];
    if (!last.any || last.layout != hot[shape].layout) return FullClassHead(shape, id, libraryId, memberLibraries);
    uint8_t* at = Room(9);  // ClassWithId: the metadata of the last full record of the class
    at[0] = static_cast<uint8_t>(RecordType::classWithId);
    Store32(at + 1, static_cast<uint32_t>(id));
    Store32(at + 5, static_cast<uint32_t>(last.objectId));
  }
  void StringObject(int32_t id, std::string_view text);
  void Int32Array(int32_t id, std::span<const int32_t> values);  // ArraySinglePrimitive
  // The head of a one-dimensional array of records: ArraySingleObject or ArraySingleString
  // for Object or String elements, a single-rank BinaryArray otherwise. Elements follow.
  void ArrayHead(int32_t id, int32_t length, const TypeSpec& element, int32_t elementLibrary = 0);

  // Member and element values.
  void Int32(int32_t v) { Store32(Room(4), static_cast<uint32_t>(v)); }
  void Boolean(bool v) { Byte(v ? 1 : 0); }
  void DateTimeRaw(uint64_t raw) {
    uint8_t* at = Room(8);
    Store32(at, static_cast<uint32_t>(raw));
    Store32(at + 4, static_cast<uint32_t>(raw >> 32));
  }
  void Reference(int32_t id) {
    uint8_t* at = Room(5);
    at[0] = static_cast<uint8_t>(RecordType::memberReference);
    Store32(at + 1, static_cast<uint32_t>(id));
  }
  void Null() { Byte(static_cast<uint8_t>(RecordType::objectNull)); }
  void Nulls(int32_t count);  // a run of null elements, collapsed as the serializer does

 private:
  struct Shape {
    uint8_t record = 0;               // the record type of a full record
    std::vector<uint8_t> metadata;    // after the id: name, members, types, infos, library
    std::vector<uint32_t> libraryAt;  // offsets in `metadata` of Class members' library ids
    uint32_t classLibraryAt = ~0u;    // offset of the class's own library id, if it has one
  };
  struct Identity {     // per shape, looked at for every class record
    uint32_t name = 0;    // equal for equal class names
    uint32_t layout = 0;  // equal for shapes that can share metadata
  };
  struct Written {  // per class name, in this stream: the last full record
    bool any = false;
    uint32_t layout = 0;
    int32_t objectId = 0;
  };

  WriteOptions options;
  std::vector<ClassShape> shapes;
  std::vector<Shape> encoded;
  std::vector<Identity> hot;
  std::vector<Written> written;  // by Shape::name
  uint32_t names = 0;
  std::vector<uint8_t> buffer;
  size_t used = 0;

  // The next n bytes of the buffer, counted as written.
  uint8_t* Room(size_t n) {
    uint8_t* at = Reserve(n);
    used += n;
    return at;
  }
  // Space for up to n more bytes, not yet counted.
  uint8_t* Reserve(size_t n) {
    if (used + n > buffer.size()) Grow(n);
    return buffer.data() + used;
  }
  void Grow(size_t n);
  void FullClassHead(uint32_t shape, int32_t id, int32_t libraryId, std::span<const int32_t> memberLibraries);
  // Little-endian, byte by byte; the compiler merges the stores into one.
  static void Store32(uint8_t* at, uint32_t u) {
    at[0] = static_cast<uint8_t>(u);
    at[1] = static_cast<uint8_t>(u >> 8);
    at[2] = static_cast<uint8_t>(u >> 16);
    at[3] = static_cast<uint8_t>(u >> 24);
  }
  void Byte(uint8_t v) { *Room(1) = v; }
  void Put(const void* data, size_t n) {
    if (n) std::memcpy(Room(n), data, n);
  }
  void Text(std::string_view s);  // LengthPrefixedString
  void Patch(size_t at, int32_t v);
};

}  // namespace nrbf
