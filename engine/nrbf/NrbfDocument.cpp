/*
 * Looks up objects, classes, members and array elements in a document that has been read. A failed
 * lookup gives null or false. The pointers returned lead into the document's own vectors, so they
 * stop being valid when those vectors grow.
 */
#include "engine/nrbf/NrbfDocument.h"

#include <cstring>

namespace nrbf {

const Object* Document::FindId(int32_t id) const {
  auto it = indexById.find(id);
  return it == indexById.end() ? nullptr : &objects[it->second];
}

const Object* Document::Target(const Value& value) const {
  if (value.kind == Value::Kind::object) return value.index < objects.size() ? &objects[value.index] : nullptr;
  if (value.kind == Value::Kind::reference) return FindId(value.id);
  return nullptr;
}

const ClassInfo* Document::ClassOf(const Object& object) const {
  if (object.kind != Object::Kind::classInstance || object.classIndex >= classes.size()) return nullptr;
  return &classes[object.classIndex];
}

const Value* Document::Member(const Object& object, std::string_view name) const {
  const ClassInfo* info = ClassOf(object);
  if (!info) return nullptr;
  // Names and values run in parallel; stopping at the shorter list covers an object whose values
  // are not filled in yet.
  for (size_t i = 0; i < info->memberNames.size() && i < object.values.size(); ++i)
    if (info->memberNames[i] == name) return &object.values[i];
  return nullptr;
}

bool Document::PrimitiveAt(const Object& array, size_t i, Value& out) const {
  if (array.kind != Object::Kind::primitiveArray) return false;
  const size_t size = FixedSize(array.elementType.primitive);
  // Size 0 marks elements without a fixed width, which are stored as values instead of raw bytes.
  if (size == 0) {
    if (i >= array.values.size()) return false;
    out = array.values[i];
    return true;
  }
  if ((i + 1) * size > array.raw.size()) return false;
  uint64_t bits = 0;
  // The lowest byte comes first: 34 12 gives 0x1234.
  for (size_t b = 0; b < size; ++b) bits |= static_cast<uint64_t>(array.raw[i * size + b]) << (8 * b);
  out = Value{};
  out.kind = Value::Kind::primitive;
  out.type = array.elementType.primitive;
  out.bits = bits;
  return true;
}

}  // namespace nrbf
