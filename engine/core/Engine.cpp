/*
 * Runs the world: it owns four root nodes, the component dispatch lists and the systems, and
 * drives them once per Frame. A frame advances the clock, runs the fixed steps that are due, then
 * Start and Update, then LateUpdate, and only then carries out queued destroys. Clones are built
 * under the inactive staging root and moved to their parent afterwards, so nothing on them wakes
 * half built. Queues that outlive a call hold handles, not pointers, so an entry whose object has
 * died resolves to null and is skipped. Activation, deactivation and destruction are reported to
 * the systems through TellSystems.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/core/Time.h"

namespace {

// Head of a chain linked through Engine::previous; null while no engine exists.
Engine* current = nullptr;

std::unique_ptr<Node> MakeRoot(const char* name, bool active) {
  auto root = std::make_unique<Node>(name);
  root->SetActive(active);
  return root;
}

// Old-to-new handles of one clone, sorted by the old handle's index for lookup.
// Works in a list the engine keeps from clone to clone, so making a clone allocates no map.
class CloneMap {
 public:
  explicit CloneMap(std::vector<std::pair<Handle, Handle>>& list) : pairs(list) { pairs.clear(); }
  void Add(const Object& from, const Object& to) { pairs.emplace_back(from.GetHandle(), to.GetHandle()); }
  // Must run after the last Add and before the first Lookup, which does a binary search.
  void Seal() {
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
  }
  // The search goes by index alone, so the whole handle is compared afterwards: one that shares
  // only the index counts as not found. Null means the object is not part of the copied subtree.
  const Handle* Lookup(Handle from) const {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), from.index,
                               [](const auto& p, uint32_t index) { return p.first.index < index; });
    if (it == pairs.end() || !(it->first == from)) return nullptr;
    return &it->second;
  }

 private:
  std::vector<std::pair<Handle, Handle>>& pairs;
};

// Points every reference into the copied subtree at the copy's own objects.
class RemapVisitor final : public ReferenceVisitor {
 public:
  explicit RemapVisitor(const CloneMap& m) : map(m) {}
  void Reference(const char*, RefField& r) override {
    // A reference to something outside the subtree has no entry and keeps its target, so the copy
    // shares it with the original.
    if (const Handle* to = map.Lookup(r.handle)) r.handle = *to;
  }
  void List(const char*, ListAccess& list) override {
    for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
  }

 private:
  const CloneMap& map;
};

}  // namespace

// Engines nest: each remembers the one before it and the destructor puts that one back, so they
// must be destroyed in reverse order of creation.
Engine::Engine() : previous(current) {
  // Set before anything else is built, so that code run from here on, such as the system
  // factories, finds this engine through Current().
  current = this;
  Time::Reset();
  sceneRoot = MakeRoot("", true);
  keepAliveRoot = MakeRoot("", true);
  templateRoot = MakeRoot("", false);
  stagingRoot = MakeRoot("", false);
  for (Node* root : {sceneRoot.get(), keepAliveRoot.get(), templateRoot.get(), stagingRoot.get()}) {
    // Destroy and DestroyNodeNow leave a node marked isRoot alone. A root has no parent to take
    // its hierarchy state from, so its own flag decides it; everything under the template and
    // staging roots is therefore inactive.
    root->isRoot = true;
    root->activeInHierarchy = root->activeSelf;
  }
  for (const auto& [order, factory] : SystemRegistry::All()) {
    systems.push_back(factory());
    AddListener(*systems.back());
  }
}

Engine::~Engine() {
  // Tear the world down while the systems still exist to hear about it.
  for (Node* root : {sceneRoot.get(), templateRoot.get(), stagingRoot.get(), keepAliveRoot.get()})
    while (root->ChildCount() > 0) DestroyNodeNow(*root->GetChild(root->ChildCount() - 1));
  // Carries out whatever OnDestroy callbacks queued during the teardown, while the roots and
  // systems still exist.
  FlushDestroys();
  sceneRoot.reset();
  keepAliveRoot.reset();
  templateRoot.reset();
  stagingRoot.reset();
  // The listener lists hold raw pointers into `systems`, so they are emptied first.
  for (auto& list : listeners) list.clear();
  systems.clear();
  materials.clear();
  current = previous;
}

Engine* Engine::Current() { return current; }

// Appends to `into` without clearing it. Resetting poseQueued lets a node enter the list again on
// a later move.
void Engine::TakeMovedNodes(std::vector<Node*>& into) {
  for (Handle h : movedNodes)
    if (auto* node = static_cast<Node*>(Object::Resolve(h))) {
      node->poseQueued = false;
      into.push_back(node);
    }
  movedNodes.clear();
}

float Engine::FixedStepShare() const {
  const double step = Time::fixedDeltaTime;
  // With no fixed steps there is nothing to blend, so things are drawn at their last step.
  if (step <= 0.0) return 1.0f;
  // With a step of 0.02 and 0.01 left over the share is 0.5. The clamp matters because Frame's
  // tolerance can leave the accumulator slightly below zero.
  return static_cast<float>(std::clamp(fixedAccumulator / step, 0.0, 1.0));
}

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  systems.push_back(std::move(system));
  AddListener(*systems.back());
  return *systems.back();
}

// A new system starts in all four lists; TellSystems takes it out of those it ignores.
void Engine::AddListener(EngineSystem& system) {
  for (auto& list : listeners) list.push_back(&system);
}

namespace {
// The position of the hook's bit is the list's index: 1 gives 0, 8 gives 3, the last list.
int ListenerList(EngineSystem::Hook hook) { return std::countr_zero(unsigned(hook)); }
}  // namespace

// Calls one hook on the systems that hear it; one that turns out to leave it as it is goes
// from the list once the calls are done. A hook can run inside another (a collider switched
// off ends overlaps, whose callbacks switch off more), so the lists change only at the outermost.
template <class Call>
void Engine::TellSystems(EngineSystem::Hook hook, Call&& call) {
  std::vector<EngineSystem*>& list = listeners[ListenerList(hook)];
  bool ignored = false;
  ++tellingSystems;
  for (size_t i = 0; i < list.size(); ++i) {
    call(*list[i]);
    ignored = ignored || list[i]->Ignores(hook);
  }
  --tellingSystems;
  // The depth counter is shared by all hooks. What a nested call finds ignored stays in its list
  // until a later outermost call of the same hook.
  if (ignored && tellingSystems == 0) std::erase_if(list, [hook](const EngineSystem* s) { return s->Ignores(hook); });
}

void Engine::Frame(float frameSeconds) {
  ++Time::frameCount;
  Time::unscaledDeltaTime = frameSeconds;
  Time::deltaTime = frameSeconds * Time::timeScale;
  // The totals are summed as doubles and then copied to floats, so rounding errors do not pile up
  // in a long run.
  Time::timeAsDouble += Time::deltaTime;
  Time::unscaledTimeAsDouble += frameSeconds;
  Time::realtimeSinceStartupAsDouble += frameSeconds;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = static_cast<float>(Time::realtimeSinceStartupAsDouble);

  // Scaled time feeds the accumulator, so at a time scale of zero no fixed steps come due, while
  // Update and LateUpdate still run with a zero delta.
  fixedAccumulator += Time::deltaTime;
  const double step = Time::fixedDeltaTime;
  // With a step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over. The small
  // tolerance runs a step that rounding left just short of due; a step of zero would never end the
  // loop, hence the first test.
  while (step > 0 && fixedAccumulator + 1e-7 >= step) {
    fixedAccumulator -= step;
    RunFixedStep();
  }
  for (auto& s : systems) s->BeginFrame();
  RunUpdates();
  for (auto& s : systems) s->AfterUpdate();
  RunLateUpdates();
  // Delayed destroys that are due join the queue just before it is flushed, so they happen this
  // frame. EndFrame then sees a world without the destroyed objects.
  ProcessDelayedDestroys();
  FlushDestroys();
  for (auto& s : systems) s->EndFrame();
}

void Engine::RunFixedStep() {
  const float frameDelta = Time::deltaTime;
  // During the step, deltaTime reads as the step's length for FixedUpdate and PhysicsStep alike;
  // the frame's own value is put back at the end.
  Time::deltaTime = Time::fixedDeltaTime;
  Time::inFixedStep = true;
  const auto& fixed = lists[fixedList].items;
  // The count is fixed up front, so components added by a callback wait for the next pass.
  // Indexing is used because adding them may reallocate the list. Null entries are gaps left by
  // Unregister.
  const size_t n = fixed.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = fixed[i];
    if (c && c->activeAndEnabled && c->started) c->FixedUpdate();
  }
  for (auto& s : systems) s->PhysicsStep();
  Time::inFixedStep = false;
  Time::deltaTime = frameDelta;
}

// Every component that has not started gets Start before any Update of this frame;
// components created during this pass start next frame. Only the waiting ones are visited,
// so the Update pass stays a single tight loop.
void Engine::RunUpdates() {
  if (!startQueue.empty()) {
    std::vector<Handle> waiting;
    // Taking the queue away lets Start activate other components: they land in the emptied queue
    // and wait for the next frame.
    waiting.swap(startQueue);
    for (Handle h : waiting) {
      auto* c = static_cast<Component*>(Object::Resolve(h));
      if (!c) continue;
      c->startQueued = false;
      // Deactivated since it was queued: it is queued again when it next becomes active.
      if (c->started || !c->activeAndEnabled) continue;
      // Set before the call, so a component that switches itself off and on inside Start is not
      // queued for a second one.
      c->started = true;
      c->Start();
    }
  }
  const auto& updates = lists[updateList].items;
  // Counted after the Starts, so the list may already hold components created by them; the
  // `started` test passes those over.
  const size_t n = updates.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updates[i];
    if (c && c->activeAndEnabled && c->started) c->Update();
  }
}

void Engine::RunLateUpdates() {
  const auto& late = lists[lateList].items;
  const size_t n = late.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = late[i];
    if (c && c->activeAndEnabled && c->started) c->LateUpdate();
  }
}

Node* Engine::CreateNode(std::string name, Node* parent) {
  Node* owner = parent ? parent : sceneRoot.get();
  owner->AdoptChild(std::make_unique<Node>(std::move(name)));
  // Relies on AdoptChild having put the new node at the end of the children.
  Node* node = owner->children.back().get();
  node->activeInHierarchy = owner->activeInHierarchy;
  return node;
}

// Nothing on the copy wakes under the inactive staging root; that can happen only once SetParent
// moves it.
Node* Engine::Instantiate(const Node& original, Node* parent) {
  Node* root = CloneIntoStaging(original);
  root->SetParent(parent ? parent : sceneRoot.get(), false);
  return root;
}

Node* Engine::Instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
  Node* root = CloneIntoStaging(original);
  const bool active = root->activeSelf;
  // With its own flag off, SetParent cannot wake the copy even under an active parent. SetActive
  // at the end restores the original's flag, so a copy of an inactive node stays inactive.
  root->activeSelf = false;  // placed before it wakes
  root->SetParent(parent ? parent : sceneRoot.get(), false);
  root->SetPosition(position);
  root->SetRotation(rotation);
  root->SetActive(active);
  return root;
}

// A copy of `original` and its subtree under the staging root, every reference inside it
// pointing at the copy's own part.
Node* Engine::CloneIntoStaging(const Node& original) {
  // Nothing here calls game code, so the engine's scratch lists cannot be in use twice.
  CloneMap map(clonePairs);
  std::vector<Component*>& copies = cloneCopies;
  copies.clear();
  // Copies a node before its children and records each old and new handle. References are left
  // alone here, since one may point to a part that is not copied yet.
  auto cloneTree = [&](auto& self, const Node& from, Node& into) -> Node* {
    Node* to = CreateNode(from.name, &into);
    to->components.reserve(from.components.size());
    to->children.reserve(from.children.size());
    to->tag = from.tag;
    to->activeSelf = from.activeSelf;
    to->SetLocalPosition(from.LocalPosition());
    to->SetLocalRotation(from.LocalRotation());
    to->SetLocalScale(from.LocalScale());
    map.Add(from, *to);
    for (const auto& c : from.components) {
      if (c->destroyQueued) continue;
      auto copy = c->CloneComponent();
      Component* raw = copy.get();
      to->Attach(std::move(copy));
      map.Add(*c, *raw);
      copies.push_back(raw);
    }
    for (const auto& child : from.children) self(self, *child, *to);
    return to;
  };
  Node* root = cloneTree(cloneTree, original, *stagingRoot);
  map.Seal();
  RemapVisitor remap(map);
  // Runs only when the whole subtree is copied and the map sealed, so references in any direction,
  // to parents, siblings or children, find their counterpart.
  for (Component* c : copies) c->Reflect(remap);
  return root;
}

// Nothing dies inside this call: the target is queued and stays usable until FlushDestroys. The
// destroyQueued flag keeps a node or component from being queued twice.
void Engine::Destroy(Object* target, float delaySeconds) {
  if (!target) return;
  if (delaySeconds > 0.0f) {
    // The target is not marked while it waits, so lookups still find it and it can be destroyed
    // sooner. The due time is in scaled time: at time 10 with a delay of 2 it is due at 12, and a
    // pause holds it back.
    delayedDestroys.push_back({target->GetHandle(), Time::time + delaySeconds});
    return;
  }
  if (auto* node = target->AsNode()) {
    if (node->isRoot || node->destroyQueued) return;
    node->destroyQueued = true;
  } else if (auto* component = target->AsComponent()) {
    if (component->destroyQueued) return;
    component->destroyQueued = true;
  }
  destroyQueue.push_back(target->GetHandle());
}

void Engine::ProcessDelayedDestroys() {
  if (delayedDestroys.empty()) return;
  std::vector<DelayedDestroy> waiting;
  for (const auto& d : delayedDestroys) {
    // The target may have died while waiting; it then resolves to null, which Destroy ignores.
    if (d.dueTime <= Time::time) Destroy(Object::Resolve(d.target));
    else waiting.push_back(d);
  }
  delayedDestroys.swap(waiting);
}

void Engine::FlushDestroys() {
  // OnDestroy may queue more destroys, so batches are taken until none are left. A target that
  // already went with its parent resolves to null.
  while (!destroyQueue.empty()) {
    std::vector<Handle> batch;
    batch.swap(destroyQueue);
    for (Handle h : batch) {
      Object* target = Object::Resolve(h);
      if (!target) continue;
      if (auto* node = target->AsNode()) DestroyNodeNow(*node);
      else if (auto* component = target->AsComponent()) DestroyComponentNow(*component);
    }
  }
  CompactComponents();
  PruneMovedNodes();
}

// While nothing takes the moved nodes (no physics step, as when paused), the destroyed ones
// are dropped now and then, so the list stays as long as the live nodes that moved.
void Engine::PruneMovedNodes() {
  if (movedNodes.size() < movedPruneAt) return;
  std::erase_if(movedNodes, [](Handle h) { return Object::Resolve(h) == nullptr; });
  // Doubling the survivors spaces the sweeps out: 3000 live nodes put the next one at 6000
  // entries, and it never comes below 1024.
  movedPruneAt = std::max<size_t>(1024, movedNodes.size() * 2);
}

void Engine::DestroyNodeNow(Node& node) {
  if (node.isRoot) return;
  // Disable the whole subtree first, then tell every component it is going.
  std::vector<Node*> subtree{&node};
  // The list grows while it is walked, which collects the subtree level by level, parents before
  // children.
  for (size_t i = 0; i < subtree.size(); ++i)
    for (const auto& child : subtree[i]->children) subtree.push_back(child.get());
  for (Node* n : subtree)
    for (const auto& c : n->components) DeactivateComponent(*c);
  for (Node* n : subtree) {
    n->activeInHierarchy = false;
    for (const auto& c : n->components) {
      // A component that never woke, such as one on a template, gets no OnDestroy.
      if (c->awoken) c->OnDestroy();
      TellSystems(EngineSystem::componentDestroyed, [&](EngineSystem& s) { s.OnComponentDestroyed(*c); });
      Unregister(*c);
    }
    TellSystems(EngineSystem::nodeDestroyed, [&](EngineSystem& s) { s.OnNodeDestroyed(*n); });
  }
  // Detaching comes last because the loops above use raw pointers into the subtree.
  node.DetachFromParent();
}

void Engine::DestroyComponentNow(Component& component) {
  Node& owner = *component.node;
  DeactivateComponent(component);
  if (component.awoken) component.OnDestroy();
  TellSystems(EngineSystem::componentDestroyed, [&](EngineSystem& s) { s.OnComponentDestroyed(component); });
  Unregister(component);
  auto& list = owner.components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  // Erasing the owning pointer deletes the component, so `component` must not be used after this.
  if (it != list.end()) list.erase(it);
}

void Engine::UnloadScene() {
  for (Node* root : {sceneRoot.get(), templateRoot.get()})
    while (root->ChildCount() > 0) DestroyNodeNow(*root->GetChild(root->ChildCount() - 1));
  // Also carries out destroys that were already queued, including those of kept-alive objects.
  FlushDestroys();
}

// Moves the whole top-level tree the node belongs to, not just the node. Nodes that are kept
// already, or lie under the template or staging root, stay where they are.
void Engine::DontDestroyOnLoad(Node& node) {
  Node* top = &node;
  while (top->parent && !top->parent->isRoot) top = top->parent;
  if (top->parent == sceneRoot.get()) top->SetParent(keepAliveRoot.get(), true);
}

// Every component enters the full list, and the other three only if its class overrides that
// callback. The stored index lets Unregister find the entry without a search.
void Engine::Register(Component& component) {
  const unsigned mask = component.CallbackMask();
  const bool member[4] = {true, (mask & ComponentCallbacks::update) != 0, (mask & ComponentCallbacks::fixedUpdate) != 0,
                          (mask & ComponentCallbacks::lateUpdate) != 0};
  for (int l = 0; l < 4; ++l) {
    if (!member[l]) continue;
    component.dispatchIndex[l] = lists[l].items.size();
    lists[l].items.push_back(&component);
  }
}

void Engine::Unregister(Component& component) {
  for (int l = 0; l < 4; ++l) {
    auto& items = lists[l].items;
    const size_t i = component.dispatchIndex[l];
    // The index is 0 for a list the component never joined, where another component may stand, so
    // the pointer is compared too. This also makes a second call do nothing.
    if (i < items.size() && items[i] == &component) {
      // A null, rather than an erase, keeps the indices stored in the later components correct.
      items[i] = nullptr;
      lists[l].firstGap = lists[l].gaps == 0 ? i : std::min(lists[l].firstGap, i);
      ++lists[l].gaps;
    }
  }
}

// Gaps cost the frame loops one skipped entry each; compacting costs the entries after the
// first gap. Waiting until gaps are an eighth of the list keeps both small.
void Engine::CompactComponents() {
  constexpr size_t share = 8;
  for (int l = 0; l < 4; ++l) {
    DispatchList& list = lists[l];
    // With 80 entries, 9 gaps are left alone (72 is below 80) and 10 trigger compaction.
    if (list.gaps == 0 || list.gaps * share < list.items.size()) continue;
    auto& items = list.items;
    size_t out = list.firstGap;
    for (size_t i = list.firstGap; i < items.size(); ++i) {
      Component* c = items[i];
      if (!c) continue;
      // Entries slide down in order, so creation order is kept, and each stored index must follow
      // its component.
      c->dispatchIndex[l] = out;
      items[out++] = c;
    }
    items.resize(out);
    list.gaps = 0;
  }
}

void Engine::ActivateComponent(Component& c) {
  if (!c.awoken) {
    // Set before the call, so Awake runs once even if it leads back here. It comes before the
    // `enabled` test, so a disabled component wakes too, and what Awake changes counts in the test
    // below.
    c.awoken = true;
    c.Awake();
  }
  if (c.enabled && !c.activeAndEnabled && !c.destroyQueued && c.node->activeInHierarchy) {
    c.activeAndEnabled = true;
    if (!c.started && !c.startQueued) {
      // Switching off and on before the first Start leaves the one queue entry in place instead of
      // adding another.
      c.startQueued = true;
      startQueue.push_back(c.GetHandle());
    }
    c.OnEnable();
    // OnEnable may have switched it off again, and the systems have heard that already.
    if (c.activeAndEnabled)
      TellSystems(EngineSystem::componentEnabled, [&](EngineSystem& s) { s.OnComponentEnabled(c); });
  }
}

void Engine::DeactivateComponent(Component& c) {
  if (!c.activeAndEnabled) return;
  // Cleared first, so a nested call from OnDisable returns at once and the systems hear of it only
  // once.
  c.activeAndEnabled = false;
  c.OnDisable();
  TellSystems(EngineSystem::componentDisabled, [&](EngineSystem& s) { s.OnComponentDisabled(c); });
}

Node* Engine::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  // A scene node hides a kept-alive node with the same path. Templates are not searched here;
  // FindTemplate does that.
  if (Node* n = sceneRoot->Find(path)) return n;
  return keepAliveRoot->Find(path);
}

Node* Engine::FindTemplate(std::string_view path) const { return path.empty() ? nullptr : templateRoot->Find(path); }

std::vector<Node*> Engine::FindWithTag(std::string_view tag) const {
  std::vector<Node*> found;
  auto walk = [&](auto& self, Node& n) -> void {
    // An inactive node ends the walk of its whole subtree. Results come parents first, the scene
    // before the kept-alive objects.
    if (!n.activeInHierarchy) return;
    if (!n.isRoot && n.tag == tag) found.push_back(&n);
    for (const auto& child : n.children) self(self, *child);
  };
  walk(walk, *sceneRoot);
  walk(walk, *keepAliveRoot);
  return found;
}

Material* Engine::GetMaterial(const std::string& name) const {
  for (const auto& m : materials)
    if (m->name == name) return m.get();
  return nullptr;
}

Material& Engine::AddMaterial(const std::string& name) {
  // Names stay unique this way. The returned reference survives later additions, since the list
  // holds pointers to the materials.
  if (Material* existing = GetMaterial(name)) return *existing;
  materials.push_back(std::make_unique<Material>(name));
  return *materials.back();
}

// These forwarding functions need a current engine. The pointer forms of Instantiate answer a null
// original with null.
Node* Instantiate(const Node& original, Node* parent) { return Engine::Current()->Instantiate(original, parent); }
Node* Instantiate(const Node* original, Node* parent) {
  return original ? Engine::Current()->Instantiate(*original, parent) : nullptr;
}
Node* Instantiate(const Node* original, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
  return original ? Engine::Current()->Instantiate(*original, position, rotation, parent) : nullptr;
}
void Destroy(Object* target, float delaySeconds) { Engine::Current()->Destroy(target, delaySeconds); }
void DontDestroyOnLoad(Node* node) {
  if (node) Engine::Current()->DontDestroyOnLoad(*node);
}
Node* FindNode(std::string_view path) { return Engine::Current()->Find(path); }
