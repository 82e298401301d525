#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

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
  uint32_t instance = 0;
  bool operator<(const PairEvent& o) const { return key != o.key ? key < o.key : type < o.type; }
};

// The pairs of colliders that touch, kept across steps. A pair is keyed by the creation
// serials of its two colliders, so every list made from it can be sorted into creation order.
// Pairs of colliders that did not move are kept as they are without a new test.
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
  size_t ContactCount() const { return contacts.size(); }

 private:
  struct Pair {
    int proxyFirst = -1, proxySecond = -1;
    uint32_t slotFirst = 0, slotSecond = 0;  // positions in the two adjacency lists
    Handle first, second;
    uint32_t touched = 0;
    uint32_t instance = 0;
    bool fresh = true;
    bool delivered = false;
    PairContact contact;
  };
  using PairMap = std::unordered_map<uint64_t, Pair>;
  PairMap& MapOf(PairKind kind) { return kind == PairKind::trigger ? triggers : contacts; }
  const PairMap& MapOf(PairKind kind) const { return kind == PairKind::trigger ? triggers : contacts; }
  std::vector<uint64_t>& AdjacencyOf(int proxy);
  Pair* Find(uint64_t key, PairKind& kind);
  void Insert(uint64_t key, PairKind kind, Pair pair);
  void Erase(uint64_t key, PairKind kind, std::vector<PairEvent>* exits);
  void Unlink(int proxy, uint32_t position);
  static PairEvent EventOf(uint64_t key, const Pair& pair, PairEvent::Type type);

  PairMap triggers;
  PairMap contacts;
  std::vector<std::vector<uint64_t>> adjacency;  // by proxy: the keys of its pairs
  std::vector<uint64_t> freshContacts;           // solid contacts made since the last collection
  uint32_t step = 1;
  uint32_t nextInstance = 1;
};
