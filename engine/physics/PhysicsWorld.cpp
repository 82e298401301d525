/*
 * Holds colliders and bodies in two slot tables and answers overlap and ray queries against them.
 * Adding a collider builds its world shape, puts the bounds in the grid and ties it to the nearest
 * placed body at or above its node; SetOwner keeps that link and the body's own collider list in
 * step. Freed slots are reused, so serials rather than slot numbers give a lasting order. Queries
 * first rebuild stale shapes among the enlisted colliders, then take coarse candidates from the
 * grid and settle them with the exact Narrowphase tests.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Narrowphase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

PEL_REGISTER_SYSTEM(PhysicsWorld, SystemOrder::physics);

// Null when there is no current engine, so callers must check.
PhysicsWorld* PhysicsWorld::Get() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

// --- Registration -------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.slot.IsPlaced()) return;
  // Serial 0 means not numbered yet; a collider that is enabled again keeps its old number and so
  // its place in query results.
  if (collider.slot.serial == 0) collider.slot.serial = nextSerial++;
  int slot;
  if (!freeProxies.empty()) {
    slot = freeProxies.back();
    freeProxies.pop_back();
  } else {
    slot = static_cast<int>(proxies.size());
    proxies.emplace_back();
  }
  collider.slot.index = slot;
  ColliderProxy& proxy = proxies[size_t(slot)];
  proxy = ColliderProxy{};
  proxy.collider = &collider;
  proxy.node = collider.node;
  proxy.handle = collider.GetHandle();
  proxy.serial = collider.slot.serial;
  collider.node->WatchPose();
  ++colliderCount;
  // Needs the proxy's collider set above, and must come before the grid insert, which takes the
  // bounds it computes.
  BuildShape(slot);
  grid.Insert(slot, proxy.shape.Bounds());
  SetOwner(slot, FindOwner(collider));
  // SetOwner returns early when the owner does not change, so a collider without a body is
  // enlisted here; after a real change this second call does nothing.
  Enlist(slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  const int slot = collider.slot.index;
  if (slot < 0) return;
  std::vector<PairEvent> exits;
  std::vector<int> partners;
  pairs.RemoveAll(slot, exits, partners);
  FillOwners(exits);  // while the collider still knows its body
  for (int partner : partners) Wake(proxies[size_t(partner)].body);  // it may have rested on this one
  // Must run before the proxy is reset, because it reads the old owner to take this slot off that
  // body's list.
  SetOwner(slot, -1);
  grid.Remove(slot);
  collider.node->UnwatchPose();
  // The slot number may still stand in `enlisted` after this, which is why RefreshEnlisted skips
  // proxies without a collider.
  proxies[size_t(slot)] = ColliderProxy{};
  freeProxies.push_back(slot);
  collider.slot.index = -1;
  --colliderCount;
  // Comes last, when the slot is free and the collider reads as unplaced, so anything run in
  // response finds the tables settled.
  DeliverOrQueue(exits);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.slot.IsPlaced()) return;
  if (body.slot.serial == 0) body.slot.serial = nextSerial++;
  int slot;
  if (!freeBodies.empty()) {
    slot = freeBodies.back();
    freeBodies.pop_back();
  } else {
    slot = static_cast<int>(bodies.size());
    bodies.emplace_back();
  }
  body.slot.index = slot;
  BodyState& state = bodies[size_t(slot)];
  state = BodyState{};
  state.rigidbody = &body;
  state.serial = body.slot.serial;
  state.kinematic = body.isKinematic;
  state.position = body.node->Position();
  // A body enabled again brings back an old serial: with 3 and 7 listed, adding 5 at the end
  // breaks the order and calls for a sort.
  if (!bodyOrder.empty() && bodyOrder.back().serial > state.serial) bodyOrderDirty = true;
  bodyOrder.push_back({slot, state.serial, &body});
  ++bodyCount;
  // FindOwner accepts only placed bodies, so this has to follow the slot assignment above.
  ReassignColliders(*body.node);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  const int slot = body.slot.index;
  if (slot < 0) return;
  // A copy, because the next line clears the original list and the loop below still needs it.
  const std::vector<int> colliders = bodies[size_t(slot)].colliders;
  bodies[size_t(slot)] = BodyState{};
  freeBodies.push_back(slot);
  body.slot.index = -1;
  bodyOrderDirty = true;  // its entry goes at the next sort
  --bodyCount;
  // Its colliders stay where they are, now with the next body up or static.
  for (int proxy : colliders) {
    // Cleared directly rather than through SetOwner, which would look for the proxy in a list that
    // is already empty.
    proxies[size_t(proxy)].body = -1;
    BuildShape(proxy);
    grid.Update(proxy, proxies[size_t(proxy)].shape.Bounds());
    SetOwner(proxy, FindOwner(*proxies[size_t(proxy)].collider));
    Enlist(proxy);
  }
}

// Climbs from the collider's own node to the root and returns the first placed body, so a body on
// a child node takes precedence over one on its parent. The result is -1 for a static collider.
int PhysicsWorld::FindOwner(const Collider& collider) const {
  for (const Node* n = collider.node; n; n = n->GetParent())
    for (const auto& component : n->Components())
      if (auto* body = ComponentAs<Rigidbody>(component.get()); body && body->slot.IsPlaced()) return body->slot.index;
  return -1;
}

// Both the old and the new body wake, since gaining or losing a collider can change what holds
// them up. The erase relies on the proxy being in its owner's list.
void PhysicsWorld::SetOwner(int proxy, int body) {
  ColliderProxy& p = proxies[size_t(proxy)];
  if (p.body == body) return;
  if (p.body >= 0) {
    auto& list = bodies[size_t(p.body)].colliders;
    list.erase(std::find(list.begin(), list.end(), proxy));
    Wake(p.body);
  }
  p.body = body;
  if (body >= 0) {
    bodies[size_t(body)].colliders.push_back(proxy);
    Wake(body);
  }
  Enlist(proxy);
}

// The colliders of the active subtree, walked without making a list of them: every clone with
// a body comes through here.
void PhysicsWorld::ReassignColliders(Node& root) {
  root.ForEachInChildren<Collider>([this](Collider& collider) {
    if (collider.slot.IsPlaced()) SetOwner(collider.slot.index, FindOwner(collider));
  });
}

// Places the shape from the node's full world transform and remembers what it was built from.
void PhysicsWorld::BuildShape(int slot) {
  ColliderProxy& proxy = proxies[size_t(slot)];
  const Collider& collider = *proxy.collider;
  const Node& node = *collider.node;
  const glm::vec3 scale = glm::abs(node.LossyScale());
  WorldShape& shape = proxy.shape;
  shape.center = glm::vec3(node.LocalToWorld() * glm::vec4(collider.Center(), 1.0f));
  proxy.builtCenter = collider.Center();
  if (collider.GetShape() == Collider::Shape::box) {
    const glm::vec3 size = static_cast<const BoxCollider&>(collider).Size();
    shape.kind = WorldShape::Kind::box;
    shape.axes = glm::mat3_cast(node.Rotation());
    // Signs are dropped, so mirrored nodes still get positive extents: size (2, 1, 4) at scale
    // (-1, 3, 0.5) gives half extents (1, 1.5, 1).
    shape.halfExtents = glm::abs(size) * scale * 0.5f;
    // Kept as the collider states it, before scale and sign are applied.
    proxy.builtExtent = size;
  } else {
    const float radius = static_cast<const SphereCollider&>(collider).Radius();
    shape.kind = WorldShape::Kind::sphere;
    // A sphere cannot stretch, so the largest scale counts: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5.
    shape.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    proxy.builtExtent = {radius, 0.0f, 0.0f};
  }
  proxy.isTrigger = collider.IsTrigger();
  proxy.watch.Capture(node);
  proxy.asBuilt = true;
}

void PhysicsWorld::Enlist(int proxy) {
  ColliderProxy& p = proxies[size_t(proxy)];
  if (p.enlisted) return;
  p.enlisted = true;
  enlisted.push_back(proxy);
}

void PhysicsWorld::MarkPending(int proxy) {
  ColliderProxy& p = proxies[size_t(proxy)];
  if (p.pending) return;
  p.pending = true;
  pending.push_back(proxy);
}

// Takes -1 for no body, so callers can pass any proxy's owner unchecked. The rest time restarts
// too, or the body could doze off again at once.
void PhysicsWorld::Wake(int body) {
  if (body < 0) return;
  BodyState& state = bodies[size_t(body)];
  state.asleep = false;
  state.restTime = 0.0f;
}

bool PhysicsWorld::IsDynamic(int body) const { return body >= 0 && !bodies[size_t(body)].kinematic; }

// Static colliders stand still, kinematic bodies report their surface velocity, and dynamic ones
// use the velocity on the component itself.
glm::vec3 PhysicsWorld::VelocityOf(int body) const {
  if (body < 0) return glm::vec3(0.0f);
  const BodyState& state = bodies[size_t(body)];
  return state.kinematic ? state.surfaceVelocity : state.rigidbody->velocity;
}

bool PhysicsWorld::IsAwakeDynamic(int body) const { return IsDynamic(body) && !bodies[size_t(body)].asleep; }

// The pointer leads into the table and should not be kept: once the body is removed, its slot can
// go to another.
const BodyState* PhysicsWorld::BodyOf(const Collider& collider) const {
  if (!collider.slot.IsPlaced()) return nullptr;
  const int body = proxies[size_t(collider.slot.index)].body;
  return body >= 0 ? &bodies[size_t(body)] : nullptr;
}

BodyState* PhysicsWorld::BodyOf(const Rigidbody& body) {
  return body.slot.IsPlaced() ? &bodies[size_t(body.slot.index)] : nullptr;
}

int PhysicsWorld::AwakeBodyCount() const {
  int awake = 0;
  for (const BodyState& b : bodies)
    if (b.rigidbody && !b.asleep && !b.kinematic) ++awake;
  return awake;
}

// --- Engine hooks -------------------------------------------------------------------------

void PhysicsWorld::OnComponentDisabled(Component& component) {
  if (auto* collider = ComponentAs<Collider>(&component)) RemoveCollider(*collider);
  else if (auto* body = ComponentAs<Rigidbody>(&component)) RemoveBody(*body);
}

// Harmless after an earlier disable, since both removals return at once for an unplaced component.
void PhysicsWorld::OnComponentDestroyed(Component& component) { OnComponentDisabled(component); }

// --- Queries ------------------------------------------------------------------------------

// Colliders enabled since the step usually get their size and flags just after: a query takes
// those as they are now.
void PhysicsWorld::RefreshEnlisted() {
  for (int slot : enlisted) {
    ColliderProxy& proxy = proxies[size_t(slot)];
    if (!proxy.collider || !IsStale(proxy)) continue;
    BuildShape(slot);
    grid.Update(slot, proxy.shape.Bounds());
  }
}

std::vector<int> PhysicsWorld::Candidates(const WorldShape& shape, bool includeTriggers) {
  RefreshEnlisted();
  // `scratch` is shared by the queries, so the hits are copied to `found` before returning.
  scratch.clear();
  grid.Query(shape.Bounds(), scratch);
  std::vector<int> found;
  for (int slot : scratch) {
    const ColliderProxy& proxy = proxies[size_t(slot)];
    if (!includeTriggers && proxy.isTrigger) continue;
    const auto contact = Narrowphase::Contact(shape, proxy.shape, 0.0f);
    // Depth 0 counts, so boxes whose faces just touch are found; the sphere test already turns
    // down spheres that exactly touch.
    if (contact && contact->depth >= 0.0f) found.push_back(slot);
  }
  // Creation order, so results do not depend on grid order or slot reuse.
  std::sort(found.begin(), found.end(),
            [this](int a, int b) { return proxies[size_t(a)].serial < proxies[size_t(b)].serial; });
  return found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, bool includeTriggers) {
  WorldShape sphere;
  sphere.kind = WorldShape::Kind::sphere;
  sphere.center = center;
  sphere.radius = std::abs(radius);
  std::vector<Collider*> colliders;
  for (int slot : Candidates(sphere, includeTriggers)) colliders.push_back(proxies[size_t(slot)].collider);
  return colliders;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, bool includeTriggers) {
  WorldShape box;
  box.center = center;
  box.axes = glm::mat3_cast(rotation);
  box.halfExtents = glm::abs(halfExtents);
  std::vector<Collider*> colliders;
  for (int slot : Candidates(box, includeTriggers)) colliders.push_back(proxies[size_t(slot)].collider);
  return colliders;
}

// Walks the ray in pieces about one grid cell wide, so a near hit costs a few cells however long
// the ray; a steep ray stays in few columns and takes longer pieces.
std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, bool includeTriggers) {
  RefreshEnlisted();
  const float length = glm::length(direction);
  // Written as a negation so that a NaN distance is turned down as well.
  if (length < 1e-9f || !(maxDistance > 0.0f)) return std::nullopt;
  const glm::vec3 unit = direction / length;
  const float across = glm::length(glm::vec2(unit.x, unit.z));
  // Each piece covers one cell width horizontally: for direction (0.6, -0.8, 0) it is 2 / 0.6,
  // about 3.33 long. A vertical ray is done in one piece.
  const float piece = across > 1e-6f ? PhysicsTuning::cellSize / across : maxDistance;
  std::optional<RaycastHit> best;
  // Stops only when the best hit lies no further than the start of the next piece. A large
  // collider met in the piece from 0 to 2 may be hit at 5, so the pieces from 2 and 4 are still
  // searched for something nearer.
  for (float from = 0.0f; from < maxDistance && !(best && best->distance <= from); from += piece) {
    const glm::vec3 a = origin + unit * from, b = origin + unit * std::min(from + piece, maxDistance);
    scratch.clear();
    grid.Query({glm::min(a, b), glm::max(a, b)}, scratch);
    for (int slot : scratch) {
      const ColliderProxy& proxy = proxies[size_t(slot)];
      if (!includeTriggers && proxy.isTrigger) continue;
      // Tested over the whole ray, not just this piece, as the bounds may reach into the piece
      // while the hit lies beyond it.
      const auto hit = Narrowphase::Ray(proxy.shape, origin, unit, maxDistance);
      // Equal distances go to the lower serial, so the winner does not depend on grid order; a
      // collider met again in a later piece changes nothing.
      const bool nearer = hit && (!best || hit->distance < best->distance ||
                                  (hit->distance == best->distance && proxy.serial < best->collider->slot.serial));
      if (nearer) best = RaycastHit{proxy.collider, origin + unit * hit->distance, hit->normal, hit->distance};
    }
  }
  return best;
}
