/*
 * Keeps the scene tree: who owns a node, whether it is active, and where it stands in the world. A
 * change of parent moves ownership and corrects the counters along both ancestor chains. Pose
 * setters only store the local value and bump counters; world matrices and rotations are worked
 * out on the next read, from the parent's down. Component callbacks go through the current Engine,
 * and without one the active flags still change. Even const getters write caches and counters
 * shared by all nodes, without a lock, so nodes belong to one thread.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Check.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SameBits.h"
#include "engine/math/Mathf.h"

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

// The explicit clears set the order: left to the language, members go in reverse order of
// declaration, components before children.
Node::~Node() {
  // Children first, then components, so nothing outlives what it points at.
  children.clear();
  components.clear();
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.node = this;
  components.push_back(std::move(component));
  // The component is already owned and has its node set here, so code run by its activation can
  // find both. On an inactive node it is only registered; RefreshActivation activates it later.
  if (Engine* engine = Engine::Current()) {
    engine->Register(c);
    if (activeInHierarchy) engine->ActivateComponent(c);
  }
}

Component* Node::AddComponentByName(const std::string& typeName) {
  auto component = ComponentRegistry::Create(typeName);
  if (!component) return nullptr;
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

Component* Node::FindComponent(bool (*accepts)(Object*)) const {
  for (const auto& c : components)
    if (!c->destroyQueued && accepts(c.get())) return c.get();
  return nullptr;
}

// Needs a current engine, which is used without a null test.
Node* Node::CreateChild(std::string childName) {
  return Engine::Current()->CreateNode(std::move(childName), this);
}

void Node::SetParent(Node* newParent, bool keepWorld) {
  Engine* engine = Engine::Current();
  // Done before the comparison below, so passing null for a node already under the scene root
  // changes nothing.
  if (!newParent && engine) newParent = &engine->SceneRoot();
  if (newParent == parent) return;
  // IsChildOf is true for the node itself, so one test covers both cases. A cycle would cut the
  // subtree off from the root, owned only by itself.
  PEL_CHECK_OR_RETURN(!newParent || !newParent->IsChildOf(this), "'" + name + "' cannot go under itself or its own descendant");
  // Read before the move; only needed to keep the world placement.
  glm::vec3 worldPos{0.0f}, worldScale{1.0f};
  glm::quat worldRot{1.0f, 0.0f, 0.0f, 0.0f};
  if (keepWorld) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }

  // Every node but the engine's roots has a parent that owns it.
  assert(parent && !isRoot);
  // DetachFromParent and the subtraction below need the old `parent`, so it is replaced only after
  // them. `self` keeps the subtree alive in between.
  std::unique_ptr<Node> self = DetachFromParent();
  // The count covers the whole subtree: with 1 watch here and 2 below, the old ancestors lose 3
  // and the new ones gain 3, so a shared ancestor ends unchanged.
  const int watches = int(watchesBelow);
  if (watches) parent->AddWatchesUp(-watches);
  parent = newParent;
  parent->AdoptChild(std::move(self));
  if (watches) parent->AddWatchesUp(watches);

  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    SetLossyScale(worldScale);
  }
  // Needed even when the setters above ran or found equal values: the parent differs, so cached
  // world results must not pass as current.
  PoseChanged();
  RefreshActivation(parent->activeInHierarchy);
}

int Node::GetSiblingIndex() const { return parent ? static_cast<int>(IndexInParent()) : 0; }

// Children are only appended and removed, so a node's index never grows after it is put in
// place: the search goes down from there, and costs the removals before it since, not the
// number of siblings. Taking the last child (a stack) costs one step.
size_t Node::IndexInParent() const {
  const auto& siblings = parent->children;
  // Put in at index 5, with two earlier siblings removed since, a node is found at 3 after trying
  // 5 and 4. The clamp keeps the start inside a list that has shrunk; the loop relies on the node
  // being in it.
  size_t i = std::min(siblingHint, siblings.size() - 1);
  while (siblings[i].get() != this) --i;
  return i;
}

// The caller must keep the result, as dropping it destroys the subtree. `parent` still points at
// the old parent afterwards.
std::unique_ptr<Node> Node::DetachFromParent() {
  auto& siblings = parent->children;
  const size_t at = IndexInParent();
  std::unique_ptr<Node> self = std::move(siblings[at]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at));
  parent->BumpHierarchyUp();
  return self;
}

void Node::AdoptChild(std::unique_ptr<Node> child) {
  BumpHierarchyUp();
  child->parent = this;
  // Read before the push, so it is the index the child is about to get.
  child->siblingHint = children.size();
  children.push_back(std::move(child));
}

// An empty path gives this node, and empty parts are skipped, so "a//b" equals "a/b". The first
// child with a matching name is taken without going back: if it lacks the next part, a later
// namesake is not tried.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (const auto& child : current->children)
      if (child->name == part) {
        next = child.get();
        break;
      }
    current = next;
  }
  return const_cast<Node*>(current);
}

std::string Node::Path() const {
  if (isRoot || !parent) return "";
  const std::string above = parent->Path();
  return above.empty() ? name : above + "/" + name;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent)
    if (n == ancestor) return true;
  return false;
}

bool Node::IsKeptAlive() const {
  Engine* engine = Engine::Current();
  return engine && IsChildOf(&engine->KeepAliveRoot());
}

bool Node::IsTemplate() const {
  Engine* engine = Engine::Current();
  return engine && IsChildOf(&engine->TemplateRoot());
}

void Node::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  // A node with no parent that is not a root counts as under an inactive one.
  RefreshActivation(parent ? parent->activeInHierarchy : isRoot);
}

// Walks down the subtree firing OnEnable/OnDisable (and the first Awake) where the
// active-in-hierarchy state changes.
void Node::RefreshActivation(bool parentActive) {
  const bool now = activeSelf && parentActive;
  Engine* engine = Engine::Current();
  if (now != activeInHierarchy) {
    // Set before the callbacks, so code they run reads the new state.
    activeInHierarchy = now;
    if (engine) {
      // Indexing with a fresh size each pass survives a callback that appends a component, where
      // an iterator could dangle.
      for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (now) engine->ActivateComponent(c);
        else engine->DeactivateComponent(c);
      }
    }
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->RefreshActivation(activeInHierarchy);
}

void Node::SetLocalPosition(const glm::vec3& value) {
  if (SameBits(value, localPosition)) return;
  localPosition = value;
  PoseChanged();
}

void Node::SetLocalRotation(const glm::quat& value) {
  if (SameBits(value, localRotation)) return;
  localRotation = value;
  PoseChanged();
}

void Node::SetLocalScale(const glm::vec3& value) {
  if (SameBits(value, localScale)) return;
  localScale = value;
  PoseChanged();
}

void Node::QueueMoved() {
  if (Engine* engine = Engine::Current()) {
    // PoseChanged skips queued nodes, so the flag must be cleared when the list is taken, or later
    // moves go unreported. The list holds the node that moved, which may be only an ancestor of
    // the watched one.
    poseQueued = true;
    engine->movedNodes.push_back(GetHandle());
  }
}

void Node::AddWatchesUp(int delta) {
  for (Node* n = this; n; n = n->parent) n->watchesBelow = uint32_t(int(n->watchesBelow) + delta);
}

void Node::BumpHierarchyUp() {
  for (Node* n = this; n; n = n->parent) ++n->hierarchyGeneration;
}

void Node::WatchPose() {
  ++ownWatches;
  AddWatchesUp(1);
}

void Node::UnwatchPose() {
  // The counts are unsigned, so an unmatched call would wrap 0 to 4294967295.
  PEL_CHECK_OR_RETURN(ownWatches > 0, "UnwatchPose without a matching WatchPose on '" + name + "'");
  --ownWatches;
  AddWatchesUp(-1);
}

glm::mat4 Node::LocalMatrix() const {
  // Scale applies first, then rotation, then translation: with position x = 1, scale 2 and no
  // rotation, x = 3 becomes 7.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Node::LocalToWorld() const { return WorldMatrix(); }

// Checks the chain up (a few comparisons per level) and multiplies only where something moved,
// with the same products as a computation from scratch, so results are bit for bit the same.
const glm::mat4& Node::WorldMatrix() const {
  if (worldCheckedEpoch == poseEpoch) return worldCache;
  worldCheckedEpoch = poseEpoch;
  if (parent) {
    // This call may recompute the parent and give it a new version, so it must come before the
    // version is compared.
    const glm::mat4& above = parent->WorldMatrix();
    if (worldCacheGeneration == poseGeneration && worldCacheParentVersion == parent->worldVersion) return worldCache;
    worldCache = above * LocalMatrix();
    worldCacheParentVersion = parent->worldVersion;
  } else {
    if (worldCacheGeneration == poseGeneration) return worldCache;
    worldCache = LocalMatrix();
  }
  worldCacheGeneration = poseGeneration;
  // The clock is shared by all nodes, so a new parent's version cannot match the old one's by
  // chance. A moved grandparent gets a new version, which makes the parent recompute and then this
  // node.
  worldVersion = ++worldClock;
  return worldCache;
}

glm::vec3 Node::Position() const {
  if (!parent) return localPosition;
  return glm::vec3(parent->WorldMatrix() * glm::vec4(localPosition, 1.0f));
}

void Node::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

glm::quat Node::Rotation() const { return WorldRotation(); }

const glm::quat& Node::WorldRotation() const {
  if (!parent) return localRotation;
  if (rotationCheckedEpoch == poseEpoch) return rotationCache;
  rotationCheckedEpoch = poseEpoch;
  const glm::quat& above = parent->WorldRotation();
  // A parent without a parent returns its local rotation early and never advances rotationVersion,
  // so its pose generation stands in.
  const uint64_t aboveVersion = parent->parent ? parent->rotationVersion : parent->poseGeneration;
  if (rotationCacheGeneration == poseGeneration && rotationCacheParentVersion == aboveVersion) return rotationCache;
  rotationCache = above * localRotation;
  rotationCacheGeneration = poseGeneration;
  rotationCacheParentVersion = aboveVersion;
  rotationVersion = ++worldClock;
  return rotationCache;
}

void Node::SetRotation(const glm::quat& world) {
  // World is parent times local, so the parent's inverse goes on the left: under a parent turned
  // 90 degrees about Y, a world turn of 120 becomes a local 30. Normalizing stops rounding from
  // building up.
  SetLocalRotation(parent ? glm::normalize(glm::inverse(parent->WorldRotation()) * world) : world);
}

glm::vec3 Node::EulerAngles() const { return Mathf::ToEuler(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Mathf::FromEuler(degrees)); }
glm::vec3 Node::LocalEulerAngles() const { return Mathf::ToEuler(localRotation); }
void Node::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Mathf::FromEuler(degrees)); }

// Multiplies per axis and ignores rotation, so under an unevenly scaled parent a rotated child's
// real extents can differ.
glm::vec3 Node::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

void Node::SetLossyScale(const glm::vec3& world) {
  if (!parent) return SetLocalScale(world);
  const glm::vec3 parentScale = parent->LossyScale();
  // The sign restores what abs removed: parent -2 and world 4 give 4 / 2 * -1 = -2. On an axis
  // where the parent's scale is 0, sign makes the local scale 0.
  SetLocalScale(world / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale));
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

// The inverse is kept with the world matrix it was taken from (each computation of that matrix
// gets a new version), so placing many children under a resting parent inverts it once.
glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
  // Refreshes worldVersion, so it must run before the comparison below.
  const glm::mat4& toWorld = WorldMatrix();
  if (inverseVersion != worldVersion) {
    inverseCache = glm::inverse(toWorld);
    inverseVersion = worldVersion;
  }
  return glm::vec3(inverseCache * glm::vec4(world, 1.0f));
}

// Rotation only: position and scale have no effect, and length is kept.
glm::vec3 Node::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Node::LookAt(const glm::vec3& worldTarget) {
  const glm::vec3 forward = worldTarget - Position();
  // Squared length, so a target nearer than about 1e-6 gives no usable direction and the rotation
  // stays.
  if (glm::dot(forward, forward) < 1e-12f) return;
  SetRotation(Mathf::LookRotation(forward, glm::vec3(0, 1, 0)));
}
