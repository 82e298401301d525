// The class numbering behind every component lookup: a class is itself and its ancestors,
// never a sibling, a cousin or a descendant, wherever it sits in the numbering.
#include <gtest/gtest.h>

#include "engine/core/TypeInfo.h"

namespace {

bool IsOrDerives(const TypeInfo* type, const TypeInfo* ancestor) {
  for (; type; type = type->Base())
    if (type == ancestor) return true;
  return false;
}

TEST(TypeIds, AClassIsItselfAndItsAncestorsAndNoSibling) {
  static TypeInfo root("Root", nullptr);
  static TypeInfo a("A", &root), a1("A1", &a), a2("A2", &a), a21("A21", &a2);
  static TypeInfo b("B", &root), b1("B1", &b), c("C", &root);
  static TypeInfo other("OtherRoot", nullptr), other1("Other1", &other);
  const TypeInfo* all[] = {&root, &a, &a1, &a2, &a21, &b, &b1, &c, &other, &other1};
  for (const TypeInfo* type : all)
    for (const TypeInfo* ancestor : all)
      EXPECT_EQ(type->Is(*ancestor), IsOrDerives(type, ancestor)) << type->Name() << " is " << ancestor->Name();
}

}  // namespace
