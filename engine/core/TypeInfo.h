#pragma once
#include <cstdint>
#include <type_traits>

// The class of a component, for lookups without dynamic_cast. Every class declared with
// PEL_COMPONENT(Type, Base) has one; the classes are numbered depth first, so a class and all
// that derive from it hold one range of numbers and "is a" is one range check. A class joins
// when its TypeInfo is first asked for; the numbering is redone before the next check.
class TypeInfo {
 public:
  TypeInfo(const char* name, TypeInfo* base);
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const char* Name() const { return name; }
  const TypeInfo* Base() const { return base; }
  bool Is(const TypeInfo& other) const {  // this class is `other` or derives from it
    if (stale) Renumber();
    return first >= other.first && first <= other.last;
  }

 private:
  static void Renumber();
  static inline bool stale = true;
  const char* name;
  TypeInfo* base;
  uint32_t first = 0, last = 0;
};

// An interface a component class may implement (declared with PEL_INTERFACE); found through
// Component::QueryInterface, which PEL_IMPLEMENTS fills in. The interface declares that query
// pure, so a class that derives from it without PEL_IMPLEMENTS does not compile.
struct InterfaceTag {
  const char* name;
};

#define PEL_INTERFACE(Name)                                   \
 public:                                                      \
  static const InterfaceTag& StaticInterface() {              \
    static const InterfaceTag tag{#Name};                     \
    return tag;                                               \
  }                                                           \
  virtual void* QueryInterface(const InterfaceTag& tag) = 0;

// Lists the interfaces a class implements; lookups by interface find it.
#define PEL_IMPLEMENTS(...)                                                                           \
 public:                                                                                              \
  void* QueryInterface(const InterfaceTag& tag) override {                                            \
    return ::type_detail::Query<std::remove_pointer_t<decltype(this)>, __VA_ARGS__>(this, tag);        \
  }

namespace type_detail {
template <class I, class Self>
void* AsIf(Self* self, const InterfaceTag& tag) {
  return &tag == &I::StaticInterface() ? static_cast<void*>(static_cast<I*>(self)) : nullptr;
}

template <class Self, class... Interfaces>
void* Query(Self* self, const InterfaceTag& tag) {
  void* found = nullptr;
  ((found = found ? found : AsIf<Interfaces>(self, tag)), ...);
  if constexpr (requires { typename Self::Super; }) {
    if (!found) return self->Self::Super::QueryInterface(tag);
  }
  return found;
}
}  // namespace type_detail
