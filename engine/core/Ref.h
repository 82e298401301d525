#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

// A handle to an engine object that turns null when the object is destroyed.
// Keep a Ref, never a raw pointer, across frames: `if (ref)` means "it still exists".
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object) handle = object->GetHandle();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : handle(other.GetHandle()) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(handle)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  Handle GetHandle() const { return handle; }
  Handle& MutableHandle() { return handle; }  // for reflection and remapping only

  bool operator==(const Ref& other) const { return handle == other.handle; }
  bool operator==(const T* object) const { return Get() == object; }

 private:
  Handle handle;
};
