// The fixed step of PhysicsWorld: bodies move, colliders that moved are tested again, and the
// pairs that began, went on or ended become callbacks.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/BodySolver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Narrowphase.h"
#include "engine/physics/PhysicsTuning.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

void PhysicsWorld::PhysicsStep() {
  const float dt = Time::fixedDeltaTime;
  if (!(dt > 0.0f)) return;
  pairs.BeginStep();
  SortBodies();
  PrepareBodies(dt);
  SyncColliders();
  AdvanceBodies(dt);
  FindOverlaps();
  EndStalePairs();
  DeliverStepEvents();
}

// Drops the entries of removed bodies and restores creation order after re-enabling.
void PhysicsWorld::SortBodies() {
  if (!bodyOrderDirty) return;
  std::erase_if(bodyOrder, [this](const BodyRef& r) {
    const BodyState& b = bodies[size_t(r.slot)];
    return !b.rigidbody || b.serial != r.serial;
  });
  std::sort(bodyOrder.begin(), bodyOrder.end(), [](const BodyRef& a, const BodyRef& b) { return a.serial < b.serial; });
  bodyOrder.erase(std::unique(bodyOrder.begin(), bodyOrder.end(),
                              [](const BodyRef& a, const BodyRef& b) { return a.serial == b.serial; }),
                  bodyOrder.end());
  bodyOrderDirty = false;
}

// Kinematic bodies take their moves; sleeping bodies that game code pushed wake up.
void PhysicsWorld::PrepareBodies(float dt) {
  constexpr size_t ahead = 8;
  for (size_t i = 0; i < bodyOrder.size(); ++i) {
    if (i + ahead < bodyOrder.size()) {
      __builtin_prefetch(&bodies[size_t(bodyOrder[i + ahead].slot)]);
      __builtin_prefetch(bodyOrder[i + ahead].rigidbody);
    }
    const BodyRef& ref = bodyOrder[i];
    BodyState& body = bodies[size_t(ref.slot)];
    if (!body.rigidbody || body.serial != ref.serial) continue;
    const Rigidbody& rb = *body.rigidbody;
    if (rb.isKinematic != body.kinematic) {
      body.kinematic = rb.isKinematic;
      Wake(ref.slot);
      for (int proxy : body.colliders) Enlist(proxy);
    }
    if (body.kinematic) {
      MoveKinematic(body, dt);
      continue;
    }
    if (body.asleep && rb.velocity != glm::vec3(0.0f)) Wake(ref.slot);
    if (!body.asleep) movers.push_back(ref);
  }
}

void PhysicsWorld::MoveKinematic(BodyState& body, float dt) {
  Node& node = *body.rigidbody->node;
  body.surfaceVelocity = body.rigidbody->velocity;
  if (body.rotationTarget) node.SetRotation(*body.rotationTarget);
  body.rotationTarget.reset();
  if (body.moveTarget) {
    const glm::vec3 from = node.Position();
    node.SetPosition(*body.moveTarget);
    body.surfaceVelocity = (*body.moveTarget - from) / dt;
    body.moveTarget.reset();
  } else if (body.surfaceVelocity != glm::vec3(0.0f)) {
    node.SetPosition(node.Position() + body.surfaceVelocity * dt);
  }
}

// Only colliders that may have changed are checked: those whose node or an ancestor moved (the
// engine's list of moved nodes), whose shape fields were set, or that were enlisted since the
// last step. Colliders at rest cost nothing here. The checked ones go in slot order, as a scan of
// every collider would take them. A collider carried by an awake dynamic body is placed by the
// solver; it stays pending until its body rests, and is checked then.
void PhysicsWorld::SyncColliders() {
  replacedInLastStep = 0;
  GatherPending();
  std::sort(pending.begin(), pending.end());
  pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
  size_t kept = 0;
  for (const int slot : pending) {
    ColliderProxy& proxy = proxies[size_t(slot)];
    if (!proxy.collider || !proxy.pending) continue;
    if (!Sync(slot)) continue;
    pending[kept++] = slot;
  }
  pending.resize(kept);
}

void PhysicsWorld::GatherPending() {
  for (int slot : enlisted) MarkPending(slot);
  movedNodes.clear();
  if (Engine* engine = Engine::Current()) engine->TakeMovedNodes(movedNodes);
  for (const Node* node : movedNodes) MarkSubtree(*node);
}

void PhysicsWorld::MarkSubtree(const Node& node) {
  if (node.IsPoseWatched())
    for (const auto& component : node.Components())
      if (auto* collider = ComponentAs<Collider>(component.get()); collider && collider->slot.IsPlaced())
        MarkPending(collider->slot.index);
  for (const auto& child : node.Children())
    if (child->HasPoseWatchesBelow()) MarkSubtree(*child);
}

// Rebuilds one pending collider if it changed. True when it stays pending. An awake body's
// collider always does; one that game code moved since the last step (placed after it was
// made, say) is placed again all the same, so the bodies that step before it meet it where it
// is now, and one put under another body belongs to that body from now on.
bool PhysicsWorld::Sync(int slot) {
  ColliderProxy& proxy = proxies[size_t(slot)];
  const bool awake = IsAwakeDynamic(proxy.body);
  const bool stale = IsStale(proxy);
  if (!awake) proxy.pending = false;
  if (!stale) return awake || proxy.pending;
  if (proxy.watch.Reparented(*proxy.node)) SetOwner(slot, FindOwner(*proxy.collider));
  BuildShape(slot);
  grid.Update(slot, proxy.shape.Bounds());
  if (awake) return true;
  ++replacedInLastStep;
  Enlist(slot);
  if (IsDynamic(proxy.body)) {
    // Moved by game code while asleep, or handed to another body: it moves in this step.
    Wake(proxy.body);
    const BodyState& owner = bodies[size_t(proxy.body)];
    movers.push_back({proxy.body, owner.serial, owner.rigidbody});
  }
  proxy.pending = proxy.pending || IsAwakeDynamic(proxy.body);
  return proxy.pending;
}

bool PhysicsWorld::IsStale(const ColliderProxy& proxy) const {
  const Collider& c = *proxy.collider;
  if (c.IsTrigger() != proxy.isTrigger || c.Center() != proxy.builtCenter) return true;
  const bool resized = c.GetShape() == Collider::Shape::box
                           ? static_cast<const BoxCollider&>(c).Size() != proxy.builtExtent
                           : static_cast<const SphereCollider&>(c).Radius() != proxy.builtExtent.x;
  return resized || proxy.watch.Changed(*proxy.node);
}

// The bodies awake at the start of the step move in creation order; one woken by an impact
// during it moves from the next step on.
void PhysicsWorld::AdvanceBodies(float dt) {
  std::sort(movers.begin(), movers.end(), [](const BodyRef& a, const BodyRef& b) { return a.serial < b.serial; });
  movers.erase(std::unique(movers.begin(), movers.end(),
                           [](const BodyRef& a, const BodyRef& b) { return a.serial == b.serial; }),
               movers.end());
  BodySolver solver(*this, dt);
  for (const BodyRef& ref : movers) {
    const BodyState& body = bodies[size_t(ref.slot)];
    if (body.rigidbody && body.serial == ref.serial && IsAwakeDynamic(ref.slot)) solver.Advance(ref.slot);
  }
  movers.clear();
}

// Each collider that moved is tested against what its bounds now touch. A pair of two moved
// colliders is tested once, from the older one.
void PhysicsWorld::FindOverlaps() {
  std::vector<int> found;
  for (size_t i = 0; i < enlisted.size(); ++i) {
    const int a = enlisted[i];
    const ColliderProxy& proxy = proxies[size_t(a)];
    if (!proxy.collider) continue;
    found.clear();
    grid.Query(proxy.shape.Bounds().Expanded(PhysicsTuning::contactMargin), found);
    for (int b : found) {
      const ColliderProxy& other = proxies[size_t(b)];
      if (b == a || (other.enlisted && other.serial < proxy.serial)) continue;
      TestPair(a, b);
    }
  }
}

void PhysicsWorld::TestPair(int a, int b) {
  const ColliderProxy& pa = proxies[size_t(a)];
  const ColliderProxy& pb = proxies[size_t(b)];
  if (pa.body == pb.body) return;  // both static, or parts of one body
  const ContactPairs::Side sa{a, pa.serial, pa.handle}, sb{b, pb.serial, pb.handle};
  if (pa.isTrigger || pb.isTrigger) {
    if (Narrowphase::Overlap(pa.shape, pb.shape)) pairs.Touch(sa, sb, PairKind::trigger, {}, stepExits);
    return;
  }
  if (!IsDynamic(pa.body) && !IsDynamic(pb.body)) return;
  const auto contact = Narrowphase::Contact(pa.shape, pb.shape, PhysicsTuning::contactMargin);
  if (!contact) return;
  const PairContact seen{contact->point, contact->normal, VelocityOf(pb.body) - VelocityOf(pa.body)};
  pairs.Touch(sa, sb, PairKind::contact, seen, stepExits);
  // Something that moves wakes a sleeping body it touches; a neighbour at rest does not.
  if (IsMoving(a) && IsDynamic(pb.body)) Wake(pb.body);
  if (IsMoving(b) && IsDynamic(pa.body)) Wake(pa.body);
}

bool PhysicsWorld::IsMoving(int proxy) const {
  const ColliderProxy& p = proxies[size_t(proxy)];
  if (!p.enlisted) return false;
  if (!IsDynamic(p.body)) return true;
  const glm::vec3 v = bodies[size_t(p.body)].rigidbody->velocity;
  return glm::dot(v, v) > PhysicsTuning::sleepSpeed * PhysicsTuning::sleepSpeed;
}

void PhysicsWorld::EndStalePairs() {
  for (int proxy : enlisted)
    if (proxies[size_t(proxy)].collider) pairs.EndUntouched(proxy, stepExits);
  for (int proxy : enlisted) proxies[size_t(proxy)].enlisted = false;
  enlisted.clear();
}
