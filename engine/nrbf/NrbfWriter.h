#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/nrbf/NrbfTypes.h"

namespace nrbf {

// Class metadata for writing. A Class-typed member's TypeSpec::libraryId is a library index
// of the Graph, not an id; the writer assigns ids.
struct ClassShape {
  std::string name;
  int32_t library = -1;  // a Graph library index; -1 for a system class (mscorlib)
  std::vector<std::string> memberNames;
  std::vector<TypeSpec> memberTypes;
};

// An object graph to serialise. Objects are nodes; a node is written once and referenced
// from everywhere else, except value-type classes (structs), which are written inline at
// each use, and strings, which are written inline where first met.
class Graph {
 public:
  using Node = uint32_t;

  struct Val {
    enum class Kind : uint8_t { null, primitive, node };
    Kind kind = Kind::null;
    PrimitiveType type = PrimitiveType::none;
    uint64_t bits = 0;
    Node node = 0;

    static Val Null() { return {}; }
    static Val Primitive(PrimitiveType t, uint64_t b) { return {Kind::primitive, t, b, 0}; }
    static Val Int32(int32_t v) { return Primitive(PrimitiveType::int32, static_cast<uint32_t>(v)); }
    static Val Bool(bool v) { return Primitive(PrimitiveType::boolean, v ? 1 : 0); }
    static Val DateTimeRaw(uint64_t raw) { return Primitive(PrimitiveType::dateTime, raw); }
    static Val Ref(Node n) { return {Kind::node, PrimitiveType::none, 0, n}; }
  };

  int32_t AddLibrary(std::string name);  // the library's index
  uint32_t AddShape(ClassShape shape);    // the shape's index
  Node AddClass(uint32_t shape, std::vector<Val> values, bool valueType = false);
  Node AddString(std::string text);  // each call is a distinct string object
  // A one-dimensional array of a fixed-size primitive type, from its little-endian bytes.
  Node AddPrimitiveArray(PrimitiveType type, std::vector<uint8_t> raw);
  Node AddInt32Array(std::span<const int32_t> values);
  // A one-dimensional array of records: ArraySingleObject for Object elements,
  // ArraySingleString for String elements, a BinaryArray otherwise.
  Node AddArray(TypeSpec elementType, std::vector<Val> elements);
  void SetRoot(Node node) { root = node; }
  void Reserve(size_t nodeCount) { nodes.reserve(nodeCount); }

 private:
  friend class Writer;
  enum class NodeKind : uint8_t { classInstance, string, primitiveArray, array };
  struct NodeData {
    NodeKind kind = NodeKind::classInstance;
    bool valueType = false;
    uint32_t shape = 0;
    PrimitiveType primitive = PrimitiveType::none;
    std::vector<Val> values;
    std::vector<uint8_t> raw;
    std::string text;
    TypeSpec elementType;
  };
  std::vector<std::string> libraries;
  std::vector<ClassShape> shapes;
  std::vector<uint32_t> shapeNames;  // per shape, an index that is equal for equal class names
  std::vector<NodeData> nodes;
  Node root = 0;
};

struct WriteOptions {
  // Member types in class records (records 4 and 5), as BinaryFormatter writes by default.
  // False writes records 2 and 3 without them, which only a reader that knows the schema reads.
  bool memberTypes = true;
};

// Serialises the graph as .NET's BinaryFormatter does: header, then objects first met first
// written, one id counter for objects and libraries, class metadata reused through
// ClassWithId, struct ids negated, runs of nulls in arrays collapsed, MessageEnd.
std::vector<uint8_t> WriteStream(const Graph& graph, const WriteOptions& options = {});

}  // namespace nrbf
