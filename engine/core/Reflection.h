#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

class Node;
class Component;
class Material;

// What a reference field points at, so the scene loader can resolve a path and the
// cloner can remap it without knowing the concrete type.
struct RefField {
  enum class Kind { node, component, material };
  Handle& handle;
  Kind kind;
  const char* typeName;                 // for messages
  bool (*accepts)(Object*);             // type check of a resolved object
};

// Lists are visited element by element through this, whatever their element type.
struct ListAccess {
  virtual ~ListAccess() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t n) = 0;
  virtual void VisitElement(size_t i, class FieldVisitor& v) = 0;
};

// One visitor over a component's scene-data fields. The same list of fields drives
// scene loading, cloning with reference remapping and state dumps.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, glm::vec2& v) = 0;
  virtual void Field(const char* name, glm::vec3& v) = 0;
  virtual void Field(const char* name, glm::vec4& v) = 0;
  virtual void Reference(const char* name, RefField& r) = 0;
  virtual void List(const char* name, ListAccess& list) = 0;

  template <class T>
  void Field(const char* name, Ref<T>& ref);
  template <class E>
  void Field(const char* name, std::vector<E>& list);
  template <class E>
    requires std::is_enum_v<E>
  void Field(const char* name, E& value) {
    int raw = static_cast<int>(value);
    Field(name, raw);
    value = static_cast<E>(raw);
  }
};

// A visitor that only cares about references; every other field is skipped.
class ReferenceVisitor : public FieldVisitor {
 public:
  void Field(const char*, int&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, bool&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, glm::vec2&) override {}
  void Field(const char*, glm::vec3&) override {}
  void Field(const char*, glm::vec4&) override {}
  using FieldVisitor::Field;
};

// Operations of a component callable by name: interface buttons and animation events.
class MethodVisitor {
 public:
  using Invoker = std::function<void(const std::string& argument)>;
  virtual ~MethodVisitor() = default;
  virtual void Method(const char* name, const Invoker& invoke) = 0;

  template <class C>
  void Method(const char* name, C* self, void (C::*fn)()) {
    Method(name, Invoker([self, fn](const std::string&) { (self->*fn)(); }));
  }
  template <class C>
  void Method(const char* name, C* self, void (C::*fn)(int)) {
    Method(name, Invoker([self, fn](const std::string& a) { (self->*fn)(a.empty() ? 0 : std::atoi(a.c_str())); }));
  }
  template <class C>
  void Method(const char* name, C* self, void (C::*fn)(const std::string&)) {
    Method(name, Invoker([self, fn](const std::string& a) { (self->*fn)(a); }));
  }
};

namespace reflection_detail {

template <class T>
RefField::Kind KindOf() {
  if constexpr (std::is_same_v<T, Node>) return RefField::Kind::node;
  else if constexpr (std::is_same_v<T, Material>) return RefField::Kind::material;
  else return RefField::Kind::component;
}

template <class T>
bool Accepts(Object* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

template <class E>
struct VectorAccess final : ListAccess {
  std::vector<E>& list;
  explicit VectorAccess(std::vector<E>& l) : list(l) {}
  size_t Size() const override { return list.size(); }
  void Resize(size_t n) override { list.resize(n); }
  void VisitElement(size_t i, FieldVisitor& v) override { v.Field("", list[i]); }
};

}  // namespace reflection_detail

template <class T>
void FieldVisitor::Field(const char* name, Ref<T>& ref) {
  RefField field{ref.MutableHandle(), reflection_detail::KindOf<T>(), T::StaticTypeName(),
                 &reflection_detail::Accepts<T>};
  Reference(name, field);
}

template <class E>
void FieldVisitor::Field(const char* name, std::vector<E>& list) {
  reflection_detail::VectorAccess<E> access(list);
  List(name, access);
}
