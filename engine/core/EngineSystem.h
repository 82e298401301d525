#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Component;
class Node;

// A service of the engine that takes part in the frame (input, routines, tweens, animation,
// physics, scene loading). Each hook runs at its place in the frame; systems run in order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PhysicsStep() {}   // after FixedUpdate, once per fixed step
  virtual void BeginFrame() {}    // after the fixed steps, before Start/Update
  virtual void AfterUpdate() {}   // after Update: routines, tweens, animators
  virtual void EndFrame() {}      // after deferred destroys
  virtual void OnComponentEnabled(Component&) { Ignore(componentEnabled); }  // it starts receiving callbacks (after OnEnable)
  virtual void OnComponentDisabled(Component&) { Ignore(componentDisabled); }  // it stops receiving callbacks
  virtual void OnComponentDestroyed(Component&) { Ignore(componentDestroyed); }  // just before it is freed
  virtual void OnNodeDestroyed(Node&) { Ignore(nodeDestroyed); }                 // just before it is freed

  // The hooks above that come for every component or node. Most systems override few of them; a
  // hook left as it is says so at its first call, and the engine calls it no more.
  enum Hook : unsigned { componentEnabled = 1, componentDisabled = 2, componentDestroyed = 4, nodeDestroyed = 8 };
  bool Ignores(Hook hook) const { return (ignored & hook) != 0; }

 private:
  void Ignore(Hook hook) { ignored |= hook; }
  unsigned ignored = 0;
};

// Order of the systems within each hook; lower runs first.
namespace SystemOrder {
constexpr int input = 10;
constexpr int routines = 20;
constexpr int tweens = 30;
constexpr int animation = 40;
constexpr int physics = 50;
constexpr int drawnPoses = 55;  // after physics has moved the bodies of a step
constexpr int audio = 60;
constexpr int platform = 70;
constexpr int scenes = 90;
}  // namespace SystemOrder

// Systems register themselves once per program; every Engine creates its own instances.
class SystemRegistry {
 public:
  using Factory = std::function<std::unique_ptr<EngineSystem>()>;
  static bool Register(int order, Factory factory);
  static const std::vector<std::pair<int, Factory>>& All();
};

#define PEL_REGISTER_SYSTEM(Type, order) \
  static const bool pel_system_##Type = SystemRegistry::Register(order, [] { return std::unique_ptr<EngineSystem>(new Type()); })
