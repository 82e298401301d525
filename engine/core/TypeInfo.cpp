#include "engine/core/TypeInfo.h"

#include <vector>

namespace {
std::vector<TypeInfo*>& All() {
  static std::vector<TypeInfo*> all;
  return all;
}
}  // namespace

TypeInfo::TypeInfo(const char* typeName, TypeInfo* baseType) : name(typeName), base(baseType) {
  All().push_back(this);
  stale = true;
}

// Depth first over the tree of classes: each class takes the next number, and its range ends
// at the last number given to its descendants. Few classes, renumbered a few times at start-up.
void TypeInfo::Renumber() {
  std::vector<TypeInfo*>& all = All();
  uint32_t next = 1;
  auto visit = [&](auto& self, TypeInfo* type) -> void {
    type->first = next++;
    for (TypeInfo* t : all)
      if (t->base == type) self(self, t);
    type->last = next - 1;
  };
  for (TypeInfo* t : all)
    if (!t->base) visit(visit, t);
  stale = false;
}
