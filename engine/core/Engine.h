#pragma once
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Material.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class Camera;

// The running world: the scene, the objects kept across loads, the templates of the scene,
// the materials, the systems, and the frame loop. One engine is current at a time; tests
// make a fresh one per case.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine* Current();

  // One frame of the given real length (seconds). Headless runs pass a fixed 1/60.
  void Frame(float frameSeconds);

  Node& SceneRoot() { return *sceneRoot; }
  Node& KeepAliveRoot() { return *keepAliveRoot; }
  Node& TemplateRoot() { return *templateRoot; }
  Node& StagingRoot() { return *stagingRoot; }

  Node* CreateNode(std::string name, Node* parent = nullptr);
  Node* Instantiate(const Node& original, Node* parent = nullptr);
  // A clone placed at a world position and rotation before anything on it wakes, as if moved
  // there at once: its components start out where it stands.
  Node* Instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation, Node* parent = nullptr);
  void Destroy(Object* target, float delaySeconds = 0.0f);
  void DontDestroyOnLoad(Node& node);
  void UnloadScene();  // destroys the scene and its templates now, keeping kept-alive objects

  Node* Find(std::string_view path) const;  // scene, then kept-alive objects
  Node* FindTemplate(std::string_view path) const;
  std::vector<Node*> FindWithTag(std::string_view tag) const;
  // The first active and enabled component of class or interface T in creation order, not
  // queued for destruction. O(components): keep what it finds.
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : lists[allList].items)
      if (T* t = c && c->IsActiveAndEnabled() && !c->destroyQueued ? ComponentAs<T>(c) : nullptr) return t;
    return nullptr;
  }

  Material* GetMaterial(const std::string& name) const;  // null if no such material
  Material& AddMaterial(const std::string& name);         // the existing one if the name is taken

  // A system by its class. Each class remembers its slot, so a lookup is one comparison once
  // the class has been found.
  template <class T>
  T* GetSystem() const {
    static size_t slot = SIZE_MAX;
    if (slot < systems.size()) {
      const EngineSystem& known = *systems[slot];  // clang warns of a call inside typeid
      if (typeid(known) == typeid(T)) return static_cast<T*>(systems[slot].get());
    }
    for (size_t i = 0; i < systems.size(); ++i)
      if (auto* t = dynamic_cast<T*>(systems[i].get())) {
        slot = i;
        return t;
      }
    return nullptr;
  }
  EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);

  size_t ComponentCount() const { return lists[allList].items.size() - lists[allList].gaps; }

  // The nodes with pose watches below them that moved, or were re-parented, since the last
  // call; each once, those destroyed since left out.
  void TakeMovedNodes(std::vector<Node*>& into);

  // How far scaled time has run into the next fixed step, 0..1: drawing places things moved
  // in fixed steps that far between their last two steps.
  float FixedStepShare() const;

  // Pieces of the frame, public for tests that drive them one by one.
  void RunFixedStep();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroys();

 private:
  friend class Node;
  friend class Component;
  friend class Camera;
  void Register(Component& component);
  void Unregister(Component& component);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);
  Node* CloneIntoStaging(const Node& original);
  void DestroyNodeNow(Node& node);
  void DestroyComponentNow(Component& component);
  void CompactComponents();
  void ProcessDelayedDestroys();
  void PruneMovedNodes();

  std::unique_ptr<Node> sceneRoot;
  std::unique_ptr<Node> keepAliveRoot;
  std::unique_ptr<Node> templateRoot;
  std::unique_ptr<Node> stagingRoot;  // inactive; clones are built here, then moved into place
  std::vector<std::pair<Handle, Handle>> clonePairs;  // scratch of CloneIntoStaging: original to copy
  std::vector<Component*> cloneCopies;                 // scratch of CloneIntoStaging: the copies made
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<std::unique_ptr<EngineSystem>> systems;
  // The systems that hear each per-component hook, in the order of `systems`, by hook bit.
  std::vector<EngineSystem*> listeners[4];
  int tellingSystems = 0;  // hooks running, one inside another
  void AddListener(EngineSystem& system);
  template <class Call>
  void TellSystems(EngineSystem::Hook hook, Call&& call);
  // Components in creation order, the order of every callback: all of them, and those
  // that override Update, FixedUpdate and LateUpdate. Removal leaves a gap; a list is compacted
  // from its first gap once gaps pass a share of it, so destroys cost what they destroy.
  struct DispatchList {
    std::vector<Component*> items;
    size_t gaps = 0;
    size_t firstGap = 0;  // meaningful while gaps > 0
  };
  static constexpr int allList = 0, updateList = 1, fixedList = 2, lateList = 3;
  DispatchList lists[4];
  std::vector<Handle> startQueue;      // active and not yet started; templates never enter it
  std::vector<Handle> destroyQueue;
  std::vector<Handle> movedNodes;
  size_t movedPruneAt = 1024;
  std::vector<Camera*> activeCameras;  // in creation order; Camera keeps it
  struct DelayedDestroy {
    Handle target;
    float dueTime;
  };
  std::vector<DelayedDestroy> delayedDestroys;
  double fixedAccumulator = 0.0;
  Engine* previous = nullptr;
};

// Free-standing verbs for game code; they act on the current engine.
Node* Instantiate(const Node& original, Node* parent = nullptr);
Node* Instantiate(const Node* original, Node* parent = nullptr);
Node* Instantiate(const Node* original, const glm::vec3& position, const glm::quat& rotation, Node* parent = nullptr);
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Node* parent = nullptr) {
  // The clone's counterpart of `original`: same type, same place in the copied subtree.
  Node* clone = Instantiate(original->node, parent);
  return clone ? clone->GetComponent<T>() : nullptr;
}
void Destroy(Object* target, float delaySeconds = 0.0f);
void DontDestroyOnLoad(Node* node);
Node* FindNode(std::string_view path);
