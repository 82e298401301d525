#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

// Reflects a handle to "some component that implements interface I" under a scene-data
// name; the loader accepts only components that implement it. `typeName` names the role in
// messages.
template <class I>
void ReflectInterfaceRef(FieldVisitor& v, const char* name, const char* typeName, Ref<Component>& ref) {
  RefField field{ref.MutableHandle(), RefField::Kind::component, typeName,
                 [](Object* o) { return ComponentAs<I>(o ? o->AsComponent() : nullptr) != nullptr; }};
  v.Reference(name, field);
}

template <class I>
I* AsInterface(const Ref<Component>& ref) {
  return ComponentAs<I>(ref.Get());
}
