/*
 * Builds an object graph in memory and serializes it as one record stream. The Graph methods
 * append to its lists and hand back indices, which values and shapes then use to refer to nodes
 * and libraries. Writing starts at the root and works through a first-in, first-out queue: a
 * reference to a new object puts it in the queue, while strings and structs are written on the
 * spot. Ids are given out at first lookup, so the order of lookups decides the numbering and must
 * not be changed casually.
 */
#include "engine/nrbf/NrbfWriter.h"

#include <cassert>
#include <cstring>
#include <deque>

#include "engine/nrbf/ObjectIds.h"

namespace nrbf {

// Names are not compared: adding one twice gives two indices, and each index that is used gets its
// own BinaryLibrary record.
int32_t Graph::AddLibrary(std::string name) {
  libraries.push_back(std::move(name));
  return static_cast<int32_t>(libraries.size() - 1);
}

// Shapes with the same class name share one slot in shapeNames, the index of the first of them.
// Adding A, B, A gives 0, 1, 0, so both versions of A later compete for the same metadata entry.
uint32_t Graph::AddShape(ClassShape shape) {
  uint32_t name = static_cast<uint32_t>(shapes.size());
  for (size_t i = 0; i < shapes.size(); ++i)
    if (shapes[i].name == shape.name) name = shapeNames[i];
  shapeNames.push_back(name);
  shapes.push_back(std::move(shape));
  return static_cast<uint32_t>(shapes.size() - 1);
}

// The values must match the shape's members in number and order; this is asserted only when the
// node is written.
Graph::Node Graph::AddClass(uint32_t shape, std::vector<Val> values, bool valueType) {
  NodeData& n = nodes.emplace_back();
  n.kind = NodeKind::classInstance;
  n.shape = shape;
  n.values = std::move(values);
  n.valueType = valueType;
  return static_cast<Node>(nodes.size() - 1);
}

Graph::Node Graph::AddString(std::string text) {
  NodeData& n = nodes.emplace_back();
  n.kind = NodeKind::string;
  n.text = std::move(text);
  return static_cast<Node>(nodes.size() - 1);
}

// The bytes are copied to the stream as they are, so they must already be little-endian elements.
Graph::Node Graph::AddPrimitiveArray(PrimitiveType type, std::vector<uint8_t> raw) {
  NodeData& n = nodes.emplace_back();
  n.kind = NodeKind::primitiveArray;
  n.primitive = type;
  n.raw = std::move(raw);
  return static_cast<Node>(nodes.size() - 1);
}

Graph::Node Graph::AddInt32Array(std::span<const int32_t> values) {
  std::vector<uint8_t> raw(values.size() * 4);
  for (size_t i = 0; i < values.size(); ++i) {
    // Going through unsigned keeps the shifts well defined for negative values and fixes the byte
    // order on any host: -2 becomes FE FF FF FF.
    const auto v = static_cast<uint32_t>(values[i]);
    raw[i * 4] = static_cast<uint8_t>(v);
    raw[i * 4 + 1] = static_cast<uint8_t>(v >> 8);
    raw[i * 4 + 2] = static_cast<uint8_t>(v >> 16);
    raw[i * 4 + 3] = static_cast<uint8_t>(v >> 24);
  }
  return AddPrimitiveArray(PrimitiveType::int32, std::move(raw));
}

Graph::Node Graph::AddArray(TypeSpec elementType, std::vector<Val> elements) {
  NodeData& n = nodes.emplace_back();
  n.kind = NodeKind::array;
  n.elementType = std::move(elementType);
  n.values = std::move(elements);
  return static_cast<Node>(nodes.size() - 1);
}

// The serializer's walk, numbering objects and libraries as ObjectIds does.
class Writer {
 public:
  Writer(const Graph& g, const WriteOptions& o) : graph(g), options(o) {}

  std::vector<uint8_t> Run() {
    // Only a capacity hint to cut down on reallocation; the buffer still grows if the names and
    // headers need more.
    size_t estimate = 64;
    for (const Graph::NodeData& n : graph.nodes) estimate += 16 + n.raw.size() + n.text.size() + 8 * n.values.size();
    out.reserve(estimate);
    ids.Reset(static_cast<uint32_t>(graph.nodes.size() + graph.libraries.size()));
    metadata.assign(graph.shapes.size(), {});
    bool isNew;
    // The root is looked up before anything else, so it takes the first id, and the header can
    // name it before its record exists.
    const int32_t rootId = Lookup(NodeKey(graph.root), isNew);
    U8(static_cast<uint8_t>(RecordType::serializedStreamHeader));
    I32(rootId);
    // The fixed rest of the header: header id -1, then major version 1 and minor version 0.
    I32(-1);
    I32(1);
    I32(0);
    queue.push_back({graph.root, rootId});
    while (!queue.empty()) {
      // Copied out because pop_front destroys the element, and WriteNode may push further objects.
      const Pending next = queue.front();
      queue.pop_front();
      WriteNode(next.node, next.id);
    }
    U8(static_cast<uint8_t>(RecordType::messageEnd));
    // The buffer is moved out, so a Writer serves for a single run.
    return std::move(out);
  }

 private:
  using Val = Graph::Val;
  const Graph& graph;
  WriteOptions options;
  std::vector<uint8_t> out;
  struct Pending {
    Graph::Node node;
    int32_t id;
  };
  std::deque<Pending> queue;
  ObjectIds ids;  // keyed by node, then by library
  struct Metadata {
    int32_t objectId = 0;
    uint32_t shape = 0;
    bool written = false;
  };
  std::vector<Metadata> metadata;  // by class name (Graph::shapeNames): the last full record

  uint32_t NodeKey(Graph::Node n) const { return n; }
  // Nodes and libraries share one key space, with libraries placed after the nodes: with 10 nodes,
  // library 2 has key 12.
  uint32_t LibraryKey(int32_t index) const { return static_cast<uint32_t>(graph.nodes.size()) + static_cast<uint32_t>(index); }
  int32_t Lookup(uint32_t key, bool& isNew) { return ids.Shared(key, isNew); }

  void U8(uint8_t v) { out.push_back(v); }
  void Append(const void* data, size_t n) {
    if (n == 0) return;  // data may be null then
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, data, n);
  }
  void I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                          static_cast<uint8_t>(u >> 24)};
    Append(b, 4);
  }
  // The length prefix counts bytes and holds seven bits per byte, low bits first, with the top bit
  // set while more follow. A length of 300 is written as AC 02; an empty string still writes one
  // zero byte, which is why the loop tests at the end.
  void String(const std::string& s) {
    auto length = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = length & 0x7F;
      length >>= 7;
      if (length) b |= 0x80;
      U8(b);
    } while (length);
    Append(s.data(), s.size());
  }

  // Writes the value without any type code. A Char becomes one to three UTF-8 bytes, so 0xE9 gives
  // C3 A9; the other types put out their low bytes first, as many as FixedSize says.
  void PrimitiveBits(PrimitiveType type, uint64_t bits) {
    if (type == PrimitiveType::chr) {
      const auto cp = static_cast<uint32_t>(bits);
      if (cp < 0x80) {
        U8(static_cast<uint8_t>(cp));
      } else if (cp < 0x800) {
        U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
        U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
      } else {
        U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
        U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
      }
      return;
    }
    const size_t size = FixedSize(type);
    assert(size && "the writer has no text for Decimal values");
    for (size_t i = 0; i < size; ++i) U8(static_cast<uint8_t>(bits >> (8 * i)));
  }

  // The library id of a class, writing its BinaryLibrary record when it is new.
  int32_t LibraryId(int32_t index) {
    bool isNew;
    const int32_t id = Lookup(LibraryKey(index), isNew);
    if (isNew) {
      U8(static_cast<uint8_t>(RecordType::binaryLibrary));
      I32(id);
      String(graph.libraries[static_cast<size_t>(index)]);
    }
    return id;
  }

  // Called for shapes that share a class name, so the name itself isn't compared. Any difference
  // in library, member names or member types means the earlier record can't describe the new
  // object.
  bool Compatible(uint32_t a, uint32_t b) const {
    if (a == b) return true;
    const ClassShape& x = graph.shapes[a];
    const ClassShape& y = graph.shapes[b];
    return x.library == y.library && x.memberNames == y.memberNames && x.memberTypes == y.memberTypes;
  }

  // Writes the extra data that some binary types need after their type byte; String, Object and
  // the others have none. The entry of libraryIds at i is used only for a Class type.
  void TypeInfo(const TypeSpec& memberType, const std::vector<int32_t>& libraryIds, size_t i) {
    switch (memberType.binaryType) {
      case BinaryType::primitive:
      case BinaryType::primitiveArray: U8(static_cast<uint8_t>(memberType.primitive)); break;
      case BinaryType::systemClass: String(memberType.className); break;
      case BinaryType::klass:
        String(memberType.className);
        I32(libraryIds[i]);
        break;
      default: break;
    }
  }

  void ClassHeader(uint32_t shapeIndex, int32_t id) {
    const ClassShape& shape = graph.shapes[shapeIndex];
    // Resolved before any byte of the class record, since a new library puts out a record of its
    // own, which must not land in the middle of this one. A negative index marks a system class,
    // which has no library.
    const int32_t libraryId = shape.library >= 0 ? LibraryId(shape.library) : 0;
    Metadata& known = metadata[graph.shapeNames[shapeIndex]];
    // A class already described in full is repeated as ClassWithId, which holds just the new id
    // and the id of the object whose record has the member list. For a struct that stored id is
    // the negative one.
    if (known.written && Compatible(known.shape, shapeIndex)) {
      U8(static_cast<uint8_t>(RecordType::classWithId));
      I32(id);
      I32(known.objectId);
      return;
    }
    // Libraries of Class-typed members are written before the record that names them.
    std::vector<int32_t> memberLibraries(shape.memberTypes.size(), 0);
    for (size_t i = 0; i < shape.memberTypes.size(); ++i)
      if (shape.memberTypes[i].binaryType == BinaryType::klass)
        memberLibraries[i] = LibraryId(shape.memberTypes[i].libraryId);
    const bool system = shape.library < 0;
    if (options.memberTypes)
      U8(static_cast<uint8_t>(system ? RecordType::systemClassWithMembersAndTypes : RecordType::classWithMembersAndTypes));
    else
      U8(static_cast<uint8_t>(system ? RecordType::systemClassWithMembers : RecordType::classWithMembers));
    I32(id);
    String(shape.name);
    I32(static_cast<int32_t>(shape.memberNames.size()));
    for (const std::string& name : shape.memberNames) String(name);
    if (options.memberTypes) {
      // All the type bytes come first and then all the extra data, both in member order; the two
      // loops can't be merged.
      for (const TypeSpec& memberType : shape.memberTypes) U8(static_cast<uint8_t>(memberType.binaryType));
      for (size_t i = 0; i < shape.memberTypes.size(); ++i) TypeInfo(shape.memberTypes[i], memberLibraries, i);
    }
    if (!system) I32(libraryId);
    // The latest full record replaces the earlier one. If two incompatible shapes of one name
    // alternate as X, Y, X, all three objects get full records.
    metadata[graph.shapeNames[shapeIndex]] = {id, shapeIndex, true};
  }

  void ClassBody(Graph::Node node, int32_t id) {
    const Graph::NodeData& data = graph.nodes[node];
    ClassHeader(data.shape, id);
    const ClassShape& shape = graph.shapes[data.shape];
    assert(data.values.size() == shape.memberTypes.size());
    for (size_t i = 0; i < data.values.size(); ++i) MemberValue(shape.memberTypes[i], data.values[i]);
  }

  // A value in a member or array slot declared as `memberType`.
  void MemberValue(const TypeSpec& memberType, const Val& value) {
    // The declared type already tells a reader how many bytes to expect, so a primitive slot has
    // no record code and can't hold null.
    if (memberType.binaryType == BinaryType::primitive) {
      assert(value.kind == Val::Kind::primitive && value.type == memberType.primitive);
      PrimitiveBits(memberType.primitive, value.bits);
      return;
    }
    if (value.kind == Val::Kind::null) {
      U8(static_cast<uint8_t>(RecordType::objectNull));
      return;
    }
    // A primitive in a slot not declared as one, such as an Object member, must carry its own type
    // code.
    if (value.kind == Val::Kind::primitive) {
      U8(static_cast<uint8_t>(RecordType::memberPrimitiveTyped));
      U8(static_cast<uint8_t>(value.type));
      PrimitiveBits(value.type, value.bits);
      return;
    }
    NodeValue(value.node);
  }

  // A string is written in full at its first use and as a reference afterwards. Other reference
  // objects get a MemberReference even at first use, and isNew makes sure that they are queued
  // just once.
  void NodeValue(Graph::Node node) {
    const Graph::NodeData& data = graph.nodes[node];
    bool isNew;
    const int32_t id = Lookup(NodeKey(node), isNew);
    if (data.kind == Graph::NodeKind::classInstance && data.valueType) {
      // The sign marks the id as that of an inlined struct. The struct never enters the queue, and
      // its own members are written by recursion through ClassBody.
      ClassBody(node, -id);  // a struct is written where it is used
      return;
    }
    if (data.kind == Graph::NodeKind::string && isNew) {
      U8(static_cast<uint8_t>(RecordType::binaryObjectString));
      I32(id);
      String(data.text);
      return;
    }
    U8(static_cast<uint8_t>(RecordType::memberReference));
    I32(id);
    if (isNew) queue.push_back({node, id});
  }

  // Takes the shortest form for the count, which must be at least 1: one byte for a single null,
  // two bytes up to 255, five bytes from 256 on.
  void NullRun(int32_t count) {
    if (count == 1) {
      U8(static_cast<uint8_t>(RecordType::objectNull));
    } else if (count < 256) {
      U8(static_cast<uint8_t>(RecordType::objectNullMultiple256));
      U8(static_cast<uint8_t>(count));
    } else {
      U8(static_cast<uint8_t>(RecordType::objectNullMultiple));
      I32(count);
    }
  }

  void ArrayBody(const Graph::NodeData& data, int32_t id) {
    const TypeSpec& element = data.elementType;
    const auto length = static_cast<int32_t>(data.values.size());
    if (element.binaryType == BinaryType::object || element.binaryType == BinaryType::string) {
      U8(static_cast<uint8_t>(element.binaryType == BinaryType::object ? RecordType::arraySingleObject
                                                                        : RecordType::arraySingleString));
      I32(id);
      I32(length);
    } else {
      std::vector<int32_t> libraryIds(1, 0);
      // As with classes, a new library's record has to be out before the array record begins.
      if (element.binaryType == BinaryType::klass) libraryIds[0] = LibraryId(element.libraryId);
      U8(static_cast<uint8_t>(RecordType::binaryArray));
      I32(id);
      U8(static_cast<uint8_t>(BinaryArrayType::single));
      // The rank: these arrays have one dimension, so a single length follows.
      I32(1);
      I32(length);
      U8(static_cast<uint8_t>(element.binaryType));
      TypeInfo(element, libraryIds, 0);
    }
    // Nulls are counted and put out when a value or the end arrives. The elements null, null, x,
    // null give a run of two, x, then a single ObjectNull.
    int32_t nulls = 0;
    for (const Val& v : data.values) {
      if (v.kind == Val::Kind::null && element.binaryType != BinaryType::primitive) {
        ++nulls;
        continue;
      }
      if (nulls) NullRun(nulls);
      nulls = 0;
      MemberValue(element, v);
    }
    // Without this, nulls at the end would be lost and the array would hold fewer elements than
    // its length states.
    if (nulls) NullRun(nulls);
  }

  void WriteNode(Graph::Node node, int32_t id) {
    const Graph::NodeData& data = graph.nodes[node];
    switch (data.kind) {
      case Graph::NodeKind::classInstance: ClassBody(node, id); break;
      // Reached only when the root itself is a string, because NodeValue never queues one.
      case Graph::NodeKind::string:
        U8(static_cast<uint8_t>(RecordType::binaryObjectString));
        I32(id);
        String(data.text);
        break;
      case Graph::NodeKind::primitiveArray: {
        const size_t size = FixedSize(data.primitive);
        U8(static_cast<uint8_t>(RecordType::arraySinglePrimitive));
        I32(id);
        // The length counts elements, not bytes: 12 raw bytes of Int32 give 3.
        I32(static_cast<int32_t>(size ? data.raw.size() / size : 0));
        U8(static_cast<uint8_t>(data.primitive));
        Append(data.raw.data(), data.raw.size());
        break;
      }
      case Graph::NodeKind::array: ArrayBody(data, id); break;
    }
  }
};

std::vector<uint8_t> WriteStream(const Graph& graph, const WriteOptions& options) {
  return Writer(graph, options).Run();
}

}  // namespace nrbf
