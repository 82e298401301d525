#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Narrowphase.h"

class PhysicsWorld;
class Rigidbody;
struct BodyState;
struct ColliderProxy;

// Moves one awake dynamic body through a physics step: velocity from gravity, forces and drag,
// then the move in substeps short enough not to pass through anything, each followed by
// pushing the body out of the solid colliders it entered. Contacts are inelastic with friction,
// so a falling body comes to rest where it lands.
class BodySolver {
 public:
  BodySolver(PhysicsWorld& world, float dt);
  void Advance(int body);

 private:
  glm::vec3 Begin(BodyState& body, Rigidbody& rb);
  void TakeOwnColliders(BodyState& body);
  void Integrate(BodyState& body, Rigidbody& rb) const;
  void Sweep(BodyState& body, Rigidbody& rb);
  void GatherCandidates(const BodyState& body, float reach);
  bool ResolveAt(BodyState& body, Rigidbody& rb);
  void Respond(BodyState& body, Rigidbody& rb, int own, int other, const ShapeContact& contact);
  void GiveWay(BodyState& body, Rigidbody& rb, int otherBody, const ShapeContact& contact, float friction);
  void ShiftBody(int body, const glm::vec3& by);
  void Finish(BodyState& body, Rigidbody& rb, const glm::vec3& start, bool teleported);
  void FallAsleep(BodyState& body, Rigidbody& rb);
  WorldShape ShapeAt(const ColliderProxy& proxy, const glm::vec3& bodyPosition) const;

  PhysicsWorld& world;
  float dt;
  int current = -1;
  std::vector<int> solids;      // the current body's solid colliders
  std::vector<int> candidates;  // solid colliders it may meet in this step
  // For each of its solids and each candidate in turn: what their tests share while only the
  // centres move, as they do through the body's substeps and passes.
  std::vector<Narrowphase::BoxPairAxes> pairAxes;
};
