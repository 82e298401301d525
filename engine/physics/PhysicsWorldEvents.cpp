// How PhysicsWorld turns pair events into component callbacks. Callbacks may disable,
// deactivate or add colliders; an overlap that ends meanwhile is reported right after the
// callback that caused it, never from inside it.
#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

template <class T>
T* Resolve(Handle handle) {
  return static_cast<T*>(Object::Resolve(handle));
}

// A node on its way out (deactivated, or queued for destruction with an ancestor) hears no
// more, whatever the order of the components that are being switched off.
bool Listens(const Node* node) {
  if (!node || !node->IsActiveInHierarchy()) return false;
  for (const Node* n = node; n; n = n->GetParent())
    if (n->IsDestroyQueued()) return false;
  return true;
}

// Calls `call` on every active and enabled component of the node whose class overrides the
// callback, as they were when it began. Deliveries never nest, so one list of targets serves
// them all.
template <class Call>
void Notify(const Node* node, unsigned callback, Call&& call) {
  static std::vector<Handle> targets;
  if (!node) return;
  targets.clear();
  for (const auto& component : node->Components())
    if (component->IsActiveAndEnabled() && (component->ContactCallbackMask() & callback))
      targets.push_back(component->GetHandle());
  if (targets.empty() || !Listens(node)) return;
  for (Handle handle : targets)
    if (Component* component = Resolve<Component>(handle); component && component->IsActiveAndEnabled()) call(*component);
}

// The collider's own node, then its body's node when that is another one.
template <class Call>
void NotifySide(const Collider& self, Handle ownerHandle, unsigned callback, Call&& call) {
  Node* own = self.node;
  Node* owner = Resolve<Node>(ownerHandle);
  Notify(own, callback, call);
  if (owner && owner != own) Notify(owner, callback, call);
}

unsigned MaskOf(void (Component::*callback)(Collider&)) {
  if (callback == &Component::OnTriggerEnter) return ComponentCallbacks::triggerEnter;
  if (callback == &Component::OnTriggerStay) return ComponentCallbacks::triggerStay;
  return ComponentCallbacks::triggerExit;
}

}  // namespace

void PhysicsWorld::FillOwners(std::vector<PairEvent>& events) const {
  auto ownerOf = [this](Handle colliderHandle) {
    const Collider* collider = Resolve<Collider>(colliderHandle);
    const BodyState* body = collider ? BodyOf(*collider) : nullptr;
    return body ? body->rigidbody->node->GetHandle() : Handle{};
  };
  for (PairEvent& event : events) {
    event.firstOwner = ownerOf(event.first);
    event.secondOwner = ownerOf(event.second);
  }
}

void PhysicsWorld::DeliverStepEvents() {
  std::vector<PairEvent>& events = stepEvents;
  events.clear();
  events.swap(stepExits);
  pairs.CollectStepEvents(events);
  if (events.empty()) return;
  FillOwners(events);
  SortEvents(events);
  delivering = true;
  for (const PairEvent& event : events) {
    Deliver(event);
    DrainQueuedExits();
  }
  delivering = false;
}

// By pair and, within a pair, by type (PairEvent's order); two of one pair and type (a pair
// that ended twice in one step) keep the order they were made in, whatever the library's sort.
// Small records are sorted and the events moved once, as the events are big to swap.
void PhysicsWorld::SortEvents(std::vector<PairEvent>& events) {
  eventOrder.clear();
  for (size_t i = 0; i < events.size(); ++i) eventOrder.push_back({events[i].key, uint64_t(events[i].type) << 32 | i});
  std::sort(eventOrder.begin(), eventOrder.end());
  sortedEvents.clear();
  for (const auto& [key, typeAndPlace] : eventOrder) sortedEvents.push_back(events[typeAndPlace & 0xffffffffu]);
  events.swap(sortedEvents);
}

// Exits of a collider that went away outside the step are delivered at once. Their owners are
// filled in already.
void PhysicsWorld::DeliverOrQueue(std::vector<PairEvent>& exits) {
  if (exits.empty()) return;
  queuedExits.insert(queuedExits.end(), exits.begin(), exits.end());
  if (delivering) return;
  delivering = true;
  DrainQueuedExits();
  delivering = false;
}

void PhysicsWorld::DrainQueuedExits() {
  while (!queuedExits.empty()) {
    std::vector<PairEvent> batch;
    batch.swap(queuedExits);
    std::sort(batch.begin(), batch.end());
    for (const PairEvent& event : batch) Deliver(event);
  }
}

void PhysicsWorld::Deliver(const PairEvent& event) {
  switch (event.type) {
    case PairEvent::Type::exit:
      DispatchTrigger(event, &Component::OnTriggerExit);
      break;
    case PairEvent::Type::enter:
      if (!pairs.IsCurrent(event)) return;
      pairs.MarkDelivered(event);
      DispatchTrigger(event, &Component::OnTriggerEnter);
      break;
    case PairEvent::Type::stay:
      if (pairs.IsDelivered(event)) DispatchTrigger(event, &Component::OnTriggerStay);
      break;
    case PairEvent::Type::collision:
      DispatchCollision(event);
      break;
  }
}

void PhysicsWorld::DispatchTrigger(const PairEvent& event, void (Component::*callback)(Collider&)) {
  Collider* first = Resolve<Collider>(event.first);
  Collider* second = Resolve<Collider>(event.second);
  if (!first || !second) return;
  const unsigned mask = MaskOf(callback);
  NotifySide(*first, event.firstOwner, mask, [&](Component& c) { (c.*callback)(*second); });
  NotifySide(*second, event.secondOwner, mask, [&](Component& c) { (c.*callback)(*first); });
}

void PhysicsWorld::DispatchCollision(const PairEvent& event) {
  Collider* first = Resolve<Collider>(event.first);
  Collider* second = Resolve<Collider>(event.second);
  const PairContact* contact = pairs.ContactOf(event);
  if (!first || !second || !contact) return;
  const PairContact& seen = *contact;
  auto bodyOf = [this](const Collider& collider) {
    const BodyState* body = BodyOf(collider);
    return body ? body->rigidbody : nullptr;
  };
  Collision forFirst{second, bodyOf(*second), seen.point, seen.normal, seen.relativeVelocity};
  Collision forSecond{first, bodyOf(*first), seen.point, -seen.normal, -seen.relativeVelocity};
  constexpr unsigned mask = ComponentCallbacks::collisionEnter;
  NotifySide(*first, event.firstOwner, mask, [&](Component& c) { c.OnCollisionEnter(forFirst); });
  NotifySide(*second, event.secondOwner, mask, [&](Component& c) { c.OnCollisionEnter(forSecond); });
}
