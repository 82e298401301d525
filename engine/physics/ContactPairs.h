#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/physics/KeyIndex.h"

enum class PairKind : uint8_t { trigger, contact };

// A solid contact seen from the pair's first collider (the older one).
struct PairContact {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from the second collider toward the first
  glm::vec3 relativeVelocity{0.0f};    // the second's velocity minus the first's
  PairContact Flipped() const { return {point, -normal, -relativeVelocity}; }
};

// One callback to deliver, to both colliders of a pair.
struct PairEvent {
  enum class Type : uint8_t { exit, enter, stay, collision };  // the order within one pair
  uint64_t key = 0;
  Type type = Type::stay;
  Handle first, second;  // the colliders, older first
  Handle firstOwner, secondOwner;  // the nodes of their bodies when the event was made, if any
  uint32_t pair = 0;      // the pair's place in the table, valid while `instance` matches
  uint32_t instance = 0;
  bool operator<(const PairEvent& o) const { return key != o.key ? key < o.key : type < o.type; }
};

// The pairs of colliders that touch, kept across steps. A pair is keyed by the creation
// serials of its two colliders, so every list made from it can be sorted into creation order.
// Pairs of colliders that did not move are kept as they are without a new test. Pairs live in
// one pool; each collider lists the places of its pairs, and the trigger pairs have a list of
// their own, so no step visits the resting solid contacts.
class ContactPairs {
 public:
  struct Side {
    int proxy;
    uint32_t serial;
    Handle collider;
  };
  static uint64_t Key(uint32_t a, uint32_t b);

  void BeginStep() { ++step; }
  // The two touch in this step; `contact` is seen from `a`. Replaces a pair of the other kind.
  void Touch(const Side& a, const Side& b, PairKind kind, const PairContact& contact, std::vector<PairEvent>& exits);
  // Ends the pairs of `proxy` that were not touched in this step.
  void EndUntouched(int proxy, std::vector<PairEvent>& exits);
  // Ends every pair of `proxy` now; the other colliders of its solid contacts go to `partners`.
  void RemoveAll(int proxy, std::vector<PairEvent>& exits, std::vector<int>& partners);
  // Enters of new trigger pairs, stays of all of them, collisions of new solid contacts.
  void CollectStepEvents(std::vector<PairEvent>& events);

  bool IsCurrent(const PairEvent& event) const;  // its pair still exists as it was
  const PairContact* ContactOf(const PairEvent& event) const;  // of a current solid contact
  bool IsDelivered(const PairEvent& event) const;
  void MarkDelivered(const PairEvent& event);
  size_t TriggerCount() const { return triggers.size(); }
  size_t ContactCount() const { return index.Size() - triggers.size(); }

 private:
  struct Pair {
    uint64_t key = 0;
    int proxyFirst = -1, proxySecond = -1;
    uint32_t slotFirst = 0, slotSecond = 0;  // positions in the two adjacency lists
    uint32_t listed = 0;                     // position in `triggers`, for a trigger pair
    Handle first, second;
    uint32_t touched = 0;
    uint32_t instance = 0;  // 0: a free place in the pool
    PairKind kind = PairKind::trigger;
    bool fresh = true;
    bool delivered = false;
    PairContact contact;
  };
  struct FreshContact {
    uint32_t pair, instance;
  };
  std::vector<uint32_t>& AdjacencyOf(int proxy);
  const Pair* Current(const PairEvent& event) const;
  uint32_t Insert(Pair pair);
  void Erase(uint32_t at, std::vector<PairEvent>* exits);
  void Unlink(int proxy, uint32_t position);
  static PairEvent EventOf(uint32_t at, const Pair& pair, PairEvent::Type type);

  std::vector<Pair> pool;
  std::vector<uint32_t> freePairs;
  KeyIndex index;                               // key -> place in the pool
  std::vector<uint32_t> triggers;               // places of the trigger pairs
  std::vector<std::vector<uint32_t>> adjacency; // by proxy: the places of its pairs
  std::vector<FreshContact> freshContacts;      // solid contacts made since the last collection
  uint32_t step = 1;
  uint32_t nextInstance = 1;
};
