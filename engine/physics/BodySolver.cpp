/*
 * Steps one dynamic rigidbody at a time, working on the body and collider records held by the
 * physics world. Advance runs four stages in a fixed order: take the pose from the node, update
 * the velocity, move in substeps while resolving contacts, then write the result back to node and
 * grid. During the move only body.position changes; the body's own stored shapes keep their old
 * centres until the last stage, so tests place them through ShapeAt. The lists of solids,
 * candidates and pair axes are scratch space refilled for the current body.
 */
#include "engine/physics/BodySolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTuning.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Applied to velocities and push-outs alike, so a contact cannot shift a body along a frozen axis
// or leave it speed there.
glm::vec3 Masked(glm::vec3 v, int constraints) {
  if (constraints & RigidbodyConstraints::freezePositionX) v.x = 0.0f;
  if (constraints & RigidbodyConstraints::freezePositionY) v.y = 0.0f;
  if (constraints & RigidbodyConstraints::freezePositionZ) v.z = 0.0f;
  return v;
}

// A mass of zero or less counts as 1, so GiveWay still gets a usable weight.
float InverseMass(const Rigidbody& rb) { return rb.mass > 0.0f ? 1.0f / rb.mass : 1.0f; }

// Removes the approach along the normal and lets friction eat into the sliding, all relative to
// the velocity `surface` of what is touched.
glm::vec3 AfterContact(glm::vec3 v, const glm::vec3& surface, const glm::vec3& normal, float friction) {
  // Negative means closing in, since the normal points toward the moving body. With v (3, -4, 0)
  // on still ground, normal up and friction 0.6, approach is -4, the fall is removed, grip is 2.4
  // and the sliding speed drops from 3 to 0.6.
  const float approach = glm::dot(v - surface, normal);
  if (approach >= 0.0f) return v;
  v -= normal * approach;
  const glm::vec3 relative = v - surface;
  const glm::vec3 sliding = relative - normal * glm::dot(relative, normal);
  const float speed = glm::length(sliding);
  const float grip = friction * -approach;
  // With friction not negative this also catches a sliding speed of zero, which the division below
  // could not take.
  if (speed <= grip) return v - sliding;
  return v - sliding * (grip / speed);
}

}  // namespace

BodySolver::BodySolver(PhysicsWorld& w, float step) : world(w), dt(step) {}

void BodySolver::Advance(int slot) {
  current = slot;
  BodyState& body = world.bodies[size_t(slot)];
  Rigidbody& rb = *body.rigidbody;
  // Read before Begin overwrites it with the node's position. The difference shows a move made
  // from outside the solver, which keeps the body from counting as at rest in this step.
  const glm::vec3 before = body.position;
  const glm::vec3 start = Begin(body, rb);
  const bool teleported = glm::length(start - before) > 1e-4f;
  Integrate(body, rb);
  Sweep(body, rb);
  Finish(body, rb, start, teleported);
}

// Game code may have moved the node since the last step: its position is taken as it is.
glm::vec3 BodySolver::Begin(BodyState& body, Rigidbody& rb) {
  Node& node = *rb.node;
  if (body.rotationTarget) node.SetRotation(*body.rotationTarget);
  if (body.moveTarget) node.SetPosition(*body.moveTarget);
  // Each target serves one step; left set, it would pull the body back to the same pose in every
  // later step.
  body.rotationTarget.reset();
  body.moveTarget.reset();
  body.position = node.Position();
  // Must come before the loop below, because it can change the collider list being walked.
  TakeOwnColliders(body);
  solids.clear();
  for (int slot : body.colliders) {
    ColliderProxy& proxy = world.proxies[size_t(slot)];
    // Placed already in this step when the step found it moved, and nothing has moved it since.
    if (!proxy.asBuilt || world.IsStale(proxy)) world.BuildShape(slot);
    // Taken after any rebuild, from a shape that matches the node. It stays valid through the step
    // because the sweep moves the body without turning it. Triggers get an offset too, so they
    // follow the body though they never push it.
    proxy.offset = proxy.shape.center - body.position;
    world.Enlist(slot);
    if (!proxy.isTrigger) solids.push_back(slot);
  }
  return body.position;
}

// A collider re-parented since the last step may belong to another body now.
void BodySolver::TakeOwnColliders(BodyState& body) {
  auto moved = [&](int slot) {
    const ColliderProxy& proxy = world.proxies[size_t(slot)];
    return proxy.watch.Reparented(*proxy.node);
  };
  if (std::none_of(body.colliders.begin(), body.colliders.end(), moved)) return;
  const std::vector<int> colliders = body.colliders;  // SetOwner changes the list
  for (int slot : colliders)
    if (moved(slot)) world.SetOwner(slot, world.FindOwner(*world.proxies[size_t(slot)].collider));
}

void BodySolver::Integrate(BodyState& body, Rigidbody& rb) const {
  glm::vec3 v = rb.velocity + body.queuedVelocityChange;
  body.queuedVelocityChange = glm::vec3(0.0f);
  if (rb.useGravity) v += world.gravity * dt;
  // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag.
  // Drag 2 with a step of 0.02 keeps 1 / 1.04, about 96%.
  if (rb.drag > 0.0f) v *= 1.0f / (1.0f + rb.drag * dt);
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
    Debug::LogWarning(fmt::format("Rigidbody on '{}': velocity is not a finite number; set to zero", rb.node->name));
    v = glm::vec3(0.0f);
  }
  // Masked last, so neither gravity nor a queued change builds up speed on a frozen axis.
  rb.velocity = Masked(v, rb.constraints);
}

// Each substep moves at most half the body's thinnest width, so it cannot skip a collider.
// A body at rest still gets one pass, which pushes it out of anything placed over it.
void BodySolver::Sweep(BodyState& body, Rigidbody& rb) {
  if (solids.empty()) {
    body.position += rb.velocity * dt;
    return;
  }
  const float distance = glm::length(rb.velocity) * dt;
  float thinnest = std::numeric_limits<float>::max();
  for (int slot : solids) thinnest = std::min(thinnest, world.proxies[size_t(slot)].shape.SmallestHalfExtent());
  const float longest = std::max(thinnest * 0.5f, 1e-3f);
  // A speed of 9 over 0.02 s covers 0.18; with a smallest half extent of 0.1 a substep may cover
  // 0.05, so 3.6 rounds up to 4. At the cap, substeps grow longer instead of more numerous.
  const int substeps = int(std::clamp(std::ceil(distance / longest), 1.0f, float(PhysicsTuning::maxSubsteps)));
  // Gathered once for all substeps, so the reach has to span the whole move.
  GatherCandidates(body, distance + PhysicsTuning::contactMargin);
  pairAxes.clear();
  for (int own : solids)
    for (int other : candidates) pairAxes.emplace_back(world.proxies[size_t(own)].shape, world.proxies[size_t(other)].shape);
  const float share = dt / float(substeps);
  for (int i = 0; i < substeps; ++i) {
    body.position += rb.velocity * share;
    // A push out of one collider can press the body into another, so passes repeat until one finds
    // nothing to push or the limit is reached.
    for (int pass = 0; pass < PhysicsTuning::resolveIterations && !candidates.empty(); ++pass)
      if (!ResolveAt(body, rb)) break;
  }
}

// Needs at least one solid, whose bounds seed the union; Sweep returns early when there is none.
void BodySolver::GatherCandidates(const BodyState& body, float reach) {
  Aabb bounds = ShapeAt(world.proxies[size_t(solids[0])], body.position).Bounds();
  for (int slot : solids) bounds = bounds.Union(ShapeAt(world.proxies[size_t(slot)], body.position).Bounds());
  candidates.clear();
  world.grid.Query(bounds.Expanded(reach), candidates);
  std::erase_if(candidates, [&](int slot) {
    const ColliderProxy& p = world.proxies[size_t(slot)];
    return p.body == current || p.collider->IsTrigger();
  });
  // The grid reports in no particular order, and each push affects the next test, so sorting by
  // serial keeps the outcome repeatable.
  std::sort(candidates.begin(), candidates.end(),
            [&](int a, int b) { return world.proxies[size_t(a)].serial < world.proxies[size_t(b)].serial; });
}

// The body's shape is placed again only after a push has moved it. Nothing here turns a shape,
// so the axes worked out for each pair at the start of the sweep hold.
bool BodySolver::ResolveAt(BodyState& body, Rigidbody& rb) {
  bool pushed = false;
  size_t pair = 0;
  for (int own : solids) {
    WorldShape mine = ShapeAt(world.proxies[size_t(own)], body.position);
    for (int other : candidates) {
      // The counter advances on a miss too, keeping it in step with pairAxes, which Sweep fills in
      // this same nesting: with 3 candidates, the second solid starts at index 3.
      const auto contact = Narrowphase::Contact(mine, world.proxies[size_t(other)].shape, &pairAxes[pair++], 0.0f);
      if (!contact || contact->depth <= 1e-6f) continue;
      Respond(body, rb, own, other, *contact);
      mine.center = body.position + world.proxies[size_t(own)].offset;
      pushed = true;
    }
  }
  return pushed;
}

void BodySolver::Respond(BodyState& body, Rigidbody& rb, int own, int other, const ShapeContact& contact) {
  const ColliderProxy& mine = world.proxies[size_t(own)];
  const ColliderProxy& theirs = world.proxies[size_t(other)];
  const int otherBody = theirs.body;
  const glm::vec3 surface = world.VelocityOf(otherBody);
  // Recorded before the response below changes the velocity, so the event carries the speed at
  // impact.
  const PairContact seen{contact.point, contact.normal, surface - rb.velocity};
  world.pairs.Touch({own, mine.serial, mine.handle}, {other, theirs.serial, theirs.handle}, PairKind::contact, seen,
                    world.stepExits);
  const float friction = (mine.collider->friction + theirs.collider->friction) * 0.5f;
  // A sleeping body stays put under a gentle touch, so piles at rest stay at rest.
  if (world.IsDynamic(otherBody) && world.bodies[size_t(otherBody)].asleep &&
      -glm::dot(rb.velocity - surface, contact.normal) > PhysicsTuning::wakeImpactSpeed)
    world.Wake(otherBody);
  // Asked after the wake above, so a body roused by this impact can take its share of it. Anything
  // else does not yield, and this body takes the full push-out.
  if (world.IsAwakeDynamic(otherBody)) return GiveWay(body, rb, otherBody, contact, friction);
  body.position += Masked(contact.normal * contact.depth, rb.constraints);
  rb.velocity = Masked(AfterContact(rb.velocity, surface, contact.normal, friction), rb.constraints);
}

// Two dynamic bodies share the push-out and the impulse by their masses.
void BodySolver::GiveWay(BodyState& body, Rigidbody& rb, int otherBody, const ShapeContact& contact, float friction) {
  Rigidbody& other = *world.bodies[size_t(otherBody)].rigidbody;
  const float wa = InverseMass(rb), wb = InverseMass(other);
  // The lighter body moves more: masses 1 and 3 give weights 1 and 1/3, so a depth of 0.04 splits
  // into 0.03 and 0.01.
  const float share = wa / (wa + wb);
  body.position += Masked(contact.normal * (contact.depth * share), rb.constraints);
  ShiftBody(otherBody, Masked(-contact.normal * (contact.depth * (1.0f - share)), other.constraints));
  const glm::vec3 relative = rb.velocity - other.velocity;
  const float approach = glm::dot(relative, contact.normal);
  if (approach >= 0.0f) return;
  // Closing at 4 with those masses gives an impulse of 3: this body changes by 3 and the other by
  // 1, which cancels the approach exactly.
  const float impulse = -approach / (wa + wb);
  const glm::vec3 sliding = relative - contact.normal * approach;
  const float speed = glm::length(sliding);
  // The first term of the minimum would stop the sliding entirely; friction times the impulse caps
  // it, so friction never reverses the slide.
  const glm::vec3 grip = speed > 0.0f ? sliding * (std::min(speed / (wa + wb), friction * impulse) / speed) : glm::vec3(0.0f);
  rb.velocity = Masked(rb.velocity + (contact.normal * impulse - grip) * wa, rb.constraints);
  other.velocity = Masked(other.velocity - (contact.normal * impulse - grip) * wb, other.constraints);
}

// Moves the node as well as the record, because the other body's own Begin reads its position from
// the node. Shapes and grid follow at once, so later tests in this step meet it where it now
// stands.
void BodySolver::ShiftBody(int slot, const glm::vec3& by) {
  BodyState& body = world.bodies[size_t(slot)];
  Node& node = *body.rigidbody->node;
  node.SetPosition(node.Position() + by);
  body.position = node.Position();
  for (int proxy : body.colliders) {
    ColliderProxy& p = world.proxies[size_t(proxy)];
    p.shape.center += by;
    p.asBuilt = false;
    world.grid.Update(proxy, p.shape.Bounds());
    world.Enlist(proxy);
  }
}

void BodySolver::Finish(BodyState& body, Rigidbody& rb, const glm::vec3& start, bool teleported) {
  if (body.position != start) rb.node->SetPosition(body.position);
  for (int slot : body.colliders) {
    ColliderProxy& proxy = world.proxies[size_t(slot)];
    proxy.shape.center = body.position + proxy.offset;
    proxy.asBuilt = false;
    world.grid.Update(slot, proxy.shape.Bounds());
  }
  const float limit = PhysicsTuning::sleepSpeed;
  // Both tests are needed: a push-out can move a body that has almost no velocity.
  const bool resting = !teleported && glm::dot(rb.velocity, rb.velocity) < limit * limit &&
                       glm::length(body.position - start) < limit * dt;
  body.restTime = resting ? body.restTime + dt : 0.0f;
  if (body.restTime >= PhysicsTuning::sleepSeconds) FallAsleep(body, rb);
}

// Asleep, the body is watched like a static collider until something moves or wakes it.
void BodySolver::FallAsleep(BodyState& body, Rigidbody& rb) {
  body.asleep = true;
  rb.velocity = glm::vec3(0.0f);
  for (int slot : body.colliders) {
    // Rebuilt from the node, replacing the centre the solver had worked out from its offset,
    // before the grid takes the bounds.
    world.BuildShape(slot);
    world.grid.Update(slot, world.proxies[size_t(slot)].shape.Bounds());
  }
}

WorldShape BodySolver::ShapeAt(const ColliderProxy& proxy, const glm::vec3& bodyPosition) const {
  WorldShape shape = proxy.shape;
  shape.center = bodyPosition + proxy.offset;
  return shape;
}
