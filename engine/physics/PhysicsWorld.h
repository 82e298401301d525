#pragma once
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BroadphaseGrid.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/ContactPairs.h"
#include "engine/physics/PhysicsTuning.h"
#include "engine/physics/RaycastHit.h"

class Collider;
class Node;
class Rigidbody;

// The physics of one engine. Each fixed step it moves the bodies, pushes dynamic bodies out of
// solid colliders, then calls OnTriggerEnter on the first step of an overlap, OnTriggerStay on
// every step of it (the first included) and OnTriggerExit when it ends, and OnCollisionEnter on
// the first step of a solid contact. An overlap ends when the volumes part, or when either
// collider is disabled, deactivated or destroyed. Trigger callbacks need a trigger and a body on
// at least one side; solid contacts need a dynamic body. Callbacks reach the components of the
// collider's node and, when it differs, of its body's node; they come in creation order.
class PhysicsWorld : public EngineSystem {
 public:
  static PhysicsWorld* Get();  // the current engine's; null when there is none

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // units per second squared

  // Queries see the colliders where the latest step placed them, and those enabled since as they
  // are now. Results come in creation order.
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, bool includeTriggers = true);
  std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                    const glm::quat& rotation = {1.0f, 0.0f, 0.0f, 0.0f}, bool includeTriggers = true);
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 1000.0f,
                                    bool includeTriggers = false);

  int ColliderCount() const { return colliderCount; }
  int BodyCount() const { return bodyCount; }
  int AwakeBodyCount() const;
  size_t TriggerPairCount() const { return pairs.TriggerCount(); }
  size_t ContactPairCount() const { return pairs.ContactCount(); }
  // Colliders not carried by an awake body that the last step placed again, because they, an
  // ancestor or their shape changed. Zero in a step where nothing was moved.
  int ReplacedInLastStep() const { return replacedInLastStep; }

  void PhysicsStep() override;
  void OnComponentDisabled(Component& component) override;
  void OnComponentDestroyed(Component& component) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class BodySolver;
  struct BodyRef {
    int slot;
    uint32_t serial;
    const Rigidbody* rigidbody;  // for fetching ahead; valid while the entry is current
  };

  // Registration (PhysicsWorld.cpp).
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  int FindOwner(const Collider& collider) const;
  void SetOwner(int proxy, int body);
  void ReassignColliders(Node& root);
  void BuildShape(int proxy);
  void Enlist(int proxy);
  void Wake(int body);
  bool IsAwakeDynamic(int body) const;
  bool IsDynamic(int body) const;
  glm::vec3 VelocityOf(int body) const;
  const BodyState* BodyOf(const Collider& collider) const;
  BodyState* BodyOf(const Rigidbody& body);
  std::vector<int> Candidates(const WorldShape& shape, bool includeTriggers);
  void RefreshEnlisted();
  void MarkPending(int proxy);

  // The step (PhysicsWorldStep.cpp).
  void SortBodies();
  void PrepareBodies(float dt);
  void MoveKinematic(BodyState& body, float dt);
  void SyncColliders();
  void GatherPending();
  void MarkSubtree(const Node& node);
  bool Sync(int proxy);
  bool IsStale(const ColliderProxy& proxy) const;
  void AdvanceBodies(float dt);
  void FindOverlaps();
  void TestPair(int a, int b);
  bool IsMoving(int proxy) const;
  void EndStalePairs();

  // Callbacks (PhysicsWorldEvents.cpp).
  void DeliverStepEvents();
  void SortEvents(std::vector<PairEvent>& events);
  void DeliverOrQueue(std::vector<PairEvent>& exits);
  void Deliver(const PairEvent& event);
  void DrainQueuedExits();
  void FillOwners(std::vector<PairEvent>& events) const;
  void DispatchTrigger(const PairEvent& event, void (Component::*callback)(Collider&));
  void DispatchCollision(const PairEvent& event);

  std::vector<ColliderProxy> proxies;
  std::vector<int> freeProxies;
  std::vector<BodyState> bodies;
  std::vector<int> freeBodies;
  std::vector<BodyRef> bodyOrder;  // by serial once sorted; stale entries are dropped then
  bool bodyOrderDirty = false;
  std::vector<BodyRef> movers;     // the awake dynamic bodies of the current step
  std::vector<int> enlisted;       // colliders to test again at the next step
  // Colliders that may have changed since their shape was built: moved, re-shaped, enlisted, or
  // riding an awake body. Only these are checked at a step; the rest are at rest.
  std::vector<int> pending;
  std::vector<Node*> movedNodes;
  BroadphaseGrid grid{PhysicsTuning::cellSize};
  ContactPairs pairs;
  std::vector<PairEvent> stepExits;
  std::vector<PairEvent> stepEvents;   // the ones being delivered at the end of a step
  std::vector<PairEvent> queuedExits;  // ended while callbacks were running
  std::vector<std::pair<uint64_t, uint64_t>> eventOrder;  // scratch of SortEvents: key, then type and place
  std::vector<PairEvent> sortedEvents;                     // scratch of SortEvents
  bool delivering = false;
  uint32_t nextSerial = 1;
  int colliderCount = 0;
  int replacedInLastStep = 0;
  int bodyCount = 0;
  std::vector<int> scratch;
};
