#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeInfo.h"

class Node;
class Collider;
struct Collision;
class Component;

namespace ComponentCallbacks {
constexpr unsigned update = 1, fixedUpdate = 2, lateUpdate = 4, all = 7;

// A class overrides a callback when it (or a base between it and Component) declares it:
// then the member pointer's class is not Component.
template <class T>
constexpr unsigned MaskOf() {
  unsigned mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= update;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= fixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= lateUpdate;
  return mask;
}

// The physics callbacks a class overrides, found the same way, so a contact reaches only the
// components that listen to it.
constexpr unsigned triggerEnter = 1, triggerStay = 2, triggerExit = 4, collisionEnter = 8, allContacts = 15;
template <class T>
constexpr unsigned ContactMaskOf() {
  using TriggerCall = void (Component::*)(Collider&);
  unsigned mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCall>) mask |= triggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerCall>) mask |= triggerStay;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), TriggerCall>) mask |= triggerExit;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(Collision&)>) mask |= collisionEnter;
  return mask;
}
}  // namespace ComponentCallbacks

// Base of everything attached to a node. The engine owns the order of the callbacks;
// game code never calls another component's callbacks itself.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // a clone: same field values, fresh lifecycle
  Component& operator=(const Component&) = delete;
  ~Component() override = default;
  Component* AsComponent() override { return this; }

  Node* node = nullptr;  // the owner, set by the engine; valid for the component's whole life

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}

  virtual void Reflect(FieldVisitor&) {}          // scene-data fields, one line each
  // What is wrong with the fields a scene file gave, beyond their types (a file they name
  // that cannot be read); the loader refuses the scene with it. Checked once all are read.
  struct SceneDataProblem {
    std::string field;
    std::string what;
  };
  virtual std::optional<SceneDataProblem> CheckSceneData() { return std::nullopt; }
  virtual void ReflectMethods(MethodVisitor&) {}  // operations callable by name
  virtual const char* TypeName() const = 0;
  using DeclaredType = Component;
  static TypeInfo& StaticType() {
    static TypeInfo info{"Component", nullptr};
    return info;
  }
  virtual const TypeInfo& GetTypeInfo() const { return StaticType(); }
  template <class T>
  bool IsType() const {  // of class T or derived from it
    return GetTypeInfo().Is(T::StaticType());
  }
  virtual void* QueryInterface(const InterfaceTag&) { return nullptr; }  // see PEL_IMPLEMENTS
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  // Which of Update, FixedUpdate and LateUpdate the class overrides, so the frame visits
  // only components that do something in them. Filled in by PEL_COMPONENT.
  virtual unsigned CallbackMask() const { return ComponentCallbacks::all; }
  virtual unsigned ContactCallbackMask() const { return ComponentCallbacks::allContacts; }  // likewise

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const { return activeAndEnabled; }
  bool HasStarted() const { return started; }
  bool IsDestroyQueued() const { return destroyQueued; }  // Destroy was called; lookups no longer find it

  // Calls the operation registered under `method` (buttons, animation events). False if none.
  bool Invoke(std::string_view method, const std::string& argument = {});

 private:
  friend class Engine;
  friend class Node;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool activeAndEnabled = false;  // awoken, enabled and the node active in the hierarchy
  bool destroyQueued = false;
  bool startQueued = false;
  size_t dispatchIndex[4] = {};  // place in each of the engine's dispatch lists
};

// Declares the type name and type id of a component class that is only a base of others;
// `BaseType` is the class it derives from (Component or another component class).
#define PEL_ABSTRACT_COMPONENT(Type, BaseType)                                                  \
 public:                                                                                        \
  using Super = BaseType;                                                                       \
  using DeclaredType = Type;                                                                    \
  static const char* StaticTypeName() { return #Type; }                                         \
  static TypeInfo& StaticType() {                                                               \
    static_assert(std::is_base_of_v<BaseType, Type>, #Type " does not derive from " #BaseType); \
    static TypeInfo info{#Type, &BaseType::StaticType()};                                       \
    return info;                                                                                \
  }                                                                                             \
  const TypeInfo& GetTypeInfo() const override { return StaticType(); }                         \
                                                                                                \
 public:

// The same for a class that is attached to nodes: also the clone, the name and the callbacks
// it overrides.
#define PEL_COMPONENT(Type, BaseType)                                                    \
  PEL_ABSTRACT_COMPONENT(Type, BaseType)                                                 \
  const char* TypeName() const override { return #Type; }                                \
  std::unique_ptr<Component> CloneComponent() const override {                           \
    return std::make_unique<Type>(*this);                                                \
  }                                                                                      \
  unsigned CallbackMask() const override { return ComponentCallbacks::MaskOf<Type>(); }  \
  unsigned ContactCallbackMask() const override {                                        \
    return ComponentCallbacks::ContactMaskOf<Type>();                                    \
  }                                                                                      \
                                                                                         \
 public:

// A component as T: a component class (one range check) or an interface (its own query);
// null when it is neither.
template <class T>
T* ComponentAs(Component* component) {
  if (!component) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) return ComponentAs<T>(*component, component->GetTypeInfo());
  else return static_cast<T*>(component->QueryInterface(T::StaticInterface()));
}

// The same for a component class, with the component's class record already read: a caller
// asking about many classes at once reads it once.
template <class T>
  requires std::is_base_of_v<Component, T>
T* ComponentAs(Component& component, const TypeInfo& type) {
  static_assert(std::is_same_v<typename T::DeclaredType, T>, "a component class needs PEL_COMPONENT of its own");
  return type.Is(T::StaticType()) ? static_cast<T*>(&component) : nullptr;
}

// Registers a component class with the scene loader (in one .cpp file per class).
#define PEL_REGISTER_COMPONENT(Type)                                                     \
  static const bool pel_registered_##Type =                                              \
      ComponentRegistry::Register(#Type, [] { return std::unique_ptr<Component>(new Type()); })

#include "engine/core/ComponentRegistry.h"
