#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// One scene object with its transform and components. Owned by its parent (or by the
// engine for roots); hold a Ref<Node> across frames.
class Node : public Object {
 public:
  static const char* StaticTypeName() { return "Node"; }

  explicit Node(std::string name = "Node");
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  Node* AsNode() override { return this; }

  std::string name;
  std::string tag = "Untagged";

  // Local pose. The setters return early on an unchanged value; a change bumps the pose
  // generation, which is how physics and the UI learn that something moved.
  const glm::vec3& LocalPosition() const { return localPosition; }
  void SetLocalPosition(const glm::vec3& value);
  const glm::quat& LocalRotation() const { return localRotation; }
  void SetLocalRotation(const glm::quat& value);
  const glm::vec3& LocalScale() const { return localScale; }
  void SetLocalScale(const glm::vec3& value);
  uint64_t PoseGeneration() const { return poseGeneration; }  // bumps on every change of local pose or parent
  // Pose counting, for systems that keep results computed from the world poses of a few nodes
  // (the UI's hit test keeps screen rectangles): once counted, every change of this node's pose
  // or parent bumps CountedPoseChanges(), one number shared by all counted nodes.
  void CountPoseChanges() { poseCounted = true; }
  static uint64_t CountedPoseChanges() { return countedPoseChanges; }

  // Pose watches, for systems that must hear when a node's world pose changes (physics). When a
  // node with watches on itself or below it moves or is re-parented, it joins the engine's list
  // of moved nodes (once until that list is taken), so nobody polls nodes at rest.
  void WatchPose();
  void UnwatchPose();
  bool IsPoseWatched() const { return ownWatches > 0; }
  bool HasPoseWatchesBelow() const { return watchesBelow > 0; }  // on this node or a descendant

  // Hierarchy.
  Node* GetParent() const { return parent; }
  void SetParent(Node* newParent, bool keepWorld = true);  // null means the scene root
  // Bumps when a node joins or leaves the subtree below this one (created, re-parented or
  // destroyed), so a cache of a walk through the subtree can tell that it is stale.
  uint64_t HierarchyGeneration() const { return hierarchyGeneration; }
  int ChildCount() const { return static_cast<int>(children.size()); }
  Node* GetChild(int index) const { return children[static_cast<size_t>(index)].get(); }
  int GetSiblingIndex() const;
  Node* Find(std::string_view path) const;  // a child by a "/"-separated relative path
  std::string Path() const;                 // from the scene root, "/"-separated
  bool IsChildOf(const Node* ancestor) const;  // true for the node itself too
  Node* CreateChild(std::string childName);   // a new empty child, created active

  // Activation: active in the hierarchy means this node and every ancestor are active.
  bool IsActive() const { return activeSelf; }
  bool IsActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);
  bool CompareTag(std::string_view value) const { return tag == value; }

  // World transform, computed on demand from the parents.
  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  // Changes whenever the world matrix is recomputed (it may come out the same), never
  // otherwise: a cache of something the matrix maps can keep it while this holds.
  uint64_t WorldVersion() const {
    WorldMatrix();
    return worldVersion;
  }
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 EulerAngles() const;  // degrees
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;
  void SetLossyScale(const glm::vec3& world);  // the local scale that gives this world scale under the parent
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  void LookAt(const glm::vec3& worldTarget);

  // Components. Lookups take a component class (a range check on its type id) or an interface
  // declared with PEL_INTERFACE. A component queued for destruction (Destroy on the component)
  // is never found; the components of a node queued for destruction are found until the end of
  // the frame, when the node goes.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  Component* AddComponentByName(const std::string& typeName);  // null for an unknown type
  Component* FindComponent(bool (*accepts)(Object*)) const;    // the first one accepted
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (T* t = c->destroyQueued ? nullptr : ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components)
      if (T* t = c->destroyQueued ? nullptr : ComponentAs<T>(c.get())) found.push_back(t);
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    ForEachInChildren<T>([&found](T& t) { found.push_back(&t); }, includeInactive);
    return found;
  }
  // `visit` for each T of this node and its descendants, in GetComponentsInChildren's order,
  // without gathering them into a list.
  template <class T, class Visit>
  void ForEachInChildren(Visit&& visit, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (const auto& c : components)
      if (T* t = c->destroyQueued ? nullptr : ComponentAs<T>(c.get())) visit(*t);
    for (const auto& child : children) child->ForEachInChildren<T>(visit, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent)
      if (T* found = n->GetComponent<T>()) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children; }

  bool IsDestroyQueued() const { return destroyQueued; }
  bool IsKeptAlive() const;  // under the root of objects kept across scene loads
  bool IsTemplate() const;   // under the root of a scene's templates

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  void RefreshActivation(bool parentActive);
  size_t IndexInParent() const;
  std::unique_ptr<Node> DetachFromParent();
  void AdoptChild(std::unique_ptr<Node> child);

  // Inline: every pose setter ends here, and most nodes are neither counted nor watched.
  void PoseChanged() {
    ++poseGeneration;
    ++poseEpoch;
    if (poseCounted) ++countedPoseChanges;
    if (watchesBelow != 0 && !poseQueued) QueueMoved();
  }
  void QueueMoved();  // into the engine's list of moved nodes
  const glm::mat4& WorldMatrix() const;
  const glm::quat& WorldRotation() const;
  void AddWatchesUp(int delta);
  void BumpHierarchyUp();

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  uint64_t poseGeneration = 0;
  uint64_t hierarchyGeneration = 0;
  // The world matrix as last computed, valid while the local pose and the parent's world matrix
  // are the ones it was computed from. Each computation takes a new, unique version number.
  mutable glm::mat4 worldCache{1.0f};
  mutable uint64_t worldCacheGeneration = ~uint64_t(0);
  mutable uint64_t worldCacheParentVersion = 0;
  mutable uint64_t worldVersion = 0;
  mutable glm::mat4 inverseCache{1.0f};  // glm::inverse(worldCache) when inverseVersion == worldVersion
  mutable uint64_t inverseVersion = ~uint64_t(0);
  mutable glm::quat rotationCache{1.0f, 0.0f, 0.0f, 0.0f};  // the same for the world rotation
  mutable uint64_t rotationCacheGeneration = ~uint64_t(0);
  mutable uint64_t rotationCacheParentVersion = 0;
  mutable uint64_t rotationVersion = 0;
  static inline uint64_t worldClock = 0;
  // Bumps with every change of any node's pose or parent. A world matrix or rotation found valid
  // at the current epoch is valid still, without the walk up the parents (deep chains read often).
  static inline uint64_t poseEpoch = 1;
  mutable uint64_t worldCheckedEpoch = 0;
  mutable uint64_t rotationCheckedEpoch = 0;
  static inline uint64_t countedPoseChanges = 0;
  uint32_t watchesBelow = 0;  // pose watches on this node and its descendants
  uint32_t ownWatches = 0;
  bool poseQueued = false;    // in the engine's list of moved nodes
  bool poseCounted = false;
  Node* parent = nullptr;
  size_t siblingHint = 0;  // where it was put among its siblings; only earlier removals move it down
  std::vector<std::unique_ptr<Node>> children;
  std::vector<std::unique_ptr<Component>> components;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool destroyQueued = false;
  bool isRoot = false;
};
