/*
 * Keeps a pool of touching pairs and turns changes in it into events. In a step, BeginStep
 * advances the stamp, Touch creates or restamps the pairs found, and EndUntouched then ends a
 * tested collider's pairs with an old stamp, so it must follow all of that collider's Touch calls.
 * CollectStepEvents reports what is new. Each pair stores its position in the lists that name it,
 * so removal needs no search, and every swap-removal must correct the position of the pair it
 * moves.
 */
#include "engine/physics/ContactPairs.h"

#include <cassert>
#include <utility>

// Ordered first, so both argument orders give one key: (7, 3) and (3, 7) both put 3 in the upper
// half, and sorting by key goes by the older collider first.
uint64_t ContactPairs::Key(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

std::vector<uint32_t>& ContactPairs::AdjacencyOf(int proxy) {
  assert(proxy >= 0);
  if (size_t(proxy) >= adjacency.size()) adjacency.resize(size_t(proxy) + 1);
  return adjacency[size_t(proxy)];
}

PairEvent ContactPairs::EventOf(uint32_t at, const Pair& pair, PairEvent::Type type) {
  PairEvent event;
  event.key = pair.key;
  event.type = type;
  event.first = pair.first;
  event.second = pair.second;
  event.pair = at;
  event.instance = pair.instance;
  return event;
}

uint32_t ContactPairs::Insert(Pair pair) {
  uint32_t at;
  if (!freePairs.empty()) {
    at = freePairs.back();
    freePairs.pop_back();
  } else {
    at = uint32_t(pool.size());
    pool.emplace_back();
  }
  auto& firstList = AdjacencyOf(pair.proxyFirst);
  pair.slotFirst = uint32_t(firstList.size());
  firstList.push_back(at);
  auto& secondList = AdjacencyOf(pair.proxySecond);
  pair.slotSecond = uint32_t(secondList.size());
  secondList.push_back(at);
  pair.instance = nextInstance++;
  if (pair.kind == PairKind::trigger) {
    pair.listed = uint32_t(triggers.size());
    triggers.push_back(at);
  } else {
    // The instance goes along because the pair may end, and its place be reused, before the next
    // collection.
    freshContacts.push_back({at, pair.instance});
  }
  index.Insert(pair.key, at);
  pool[at] = pair;
  return at;
}

// Swap-removes one entry from a proxy's list and tells the pair that moved into its place.
void ContactPairs::Unlink(int proxy, uint32_t position) {
  auto& list = adjacency[size_t(proxy)];
  const uint32_t moved = list.back();
  list[position] = moved;
  list.pop_back();
  // The removed entry was the last one, so nothing moved into its place.
  if (position == list.size()) return;
  Pair& pair = pool[moved];
  if (pair.proxyFirst == proxy) pair.slotFirst = position;
  else pair.slotSecond = position;
}

void ContactPairs::Erase(uint32_t at, std::vector<PairEvent>* exits) {
  Pair& pair = pool[at];
  index.Erase(pair.key);
  Unlink(pair.proxyFirst, pair.slotFirst);
  Unlink(pair.proxySecond, pair.slotSecond);
  if (pair.kind == PairKind::trigger) {
    const uint32_t moved = triggers.back();
    triggers[pair.listed] = moved;
    pool[moved].listed = pair.listed;
    triggers.pop_back();
    // An exit is owed only if the pair was marked delivered. The event is made before the instance
    // is zeroed below, so it carries the ended pair's number and no longer counts as current.
    if (exits && pair.delivered) exits->push_back(EventOf(at, pair, PairEvent::Type::exit));
  }
  // Zero makes events and fresh records that still point to this place fail their instance check.
  pair.instance = 0;
  freePairs.push_back(at);
}

void ContactPairs::Touch(const Side& a, const Side& b, PairKind kind, const PairContact& contact,
                         std::vector<PairEvent>& exits) {
  // The lower serial becomes the first side. With serials 9 for `a` and 4 for `b`, `b` is first
  // and the contact is flipped to be seen from it.
  const bool aFirst = a.serial < b.serial;
  const Side& first = aFirst ? a : b;
  const Side& second = aFirst ? b : a;
  const uint64_t key = Key(a.serial, b.serial);
  if (const uint32_t existing = index.Find(key); existing != KeyIndex::none) {
    if (pool[existing].kind == kind) {
      // Only the stamp changes, so a lasting contact keeps the point, normal and velocity of its
      // first touch.
      pool[existing].touched = step;
      return;
    }
    // A pair that changed kind is ended and made anew, so that it reports as a fresh one.
    Erase(existing, &exits);
  }
  Pair pair;
  pair.key = key;
  pair.kind = kind;
  pair.proxyFirst = first.proxy;
  pair.proxySecond = second.proxy;
  pair.first = first.collider;
  pair.second = second.collider;
  pair.touched = step;
  pair.contact = aFirst ? contact : contact.Flipped();
  Insert(pair);
}

void ContactPairs::EndUntouched(int proxy, std::vector<PairEvent>& exits) {
  if (size_t(proxy) >= adjacency.size()) return;
  auto& list = adjacency[size_t(proxy)];
  // Runs backward because Erase fills the gap with the list's last entry, which has by then been
  // checked.
  for (size_t i = list.size(); i-- > 0;)
    if (pool[list[i]].touched != step) Erase(list[i], &exits);
}

void ContactPairs::RemoveAll(int proxy, std::vector<PairEvent>& exits, std::vector<int>& partners) {
  if (size_t(proxy) >= adjacency.size()) return;
  auto& list = adjacency[size_t(proxy)];
  // Each Erase unlinks the pair from this very list, which is what ends the loop.
  while (!list.empty()) {
    const uint32_t at = list.back();
    const Pair& pair = pool[at];
    if (pair.kind == PairKind::contact) partners.push_back(pair.proxyFirst == proxy ? pair.proxySecond : pair.proxyFirst);
    Erase(at, &exits);
  }
}

void ContactPairs::CollectStepEvents(std::vector<PairEvent>& events) {
  for (const uint32_t at : triggers) {
    Pair& pair = pool[at];
    // A new trigger pair reports both an enter and a stay in its first step.
    if (pair.fresh) events.push_back(EventOf(at, pair, PairEvent::Type::enter));
    events.push_back(EventOf(at, pair, PairEvent::Type::stay));
    pair.fresh = false;
  }
  // Resting contacts can number in the thousands, so only the new ones are visited.
  for (const FreshContact& made : freshContacts) {
    Pair& pair = pool[made.pair];
    // Skips contacts that ended before this collection, including those whose place now holds
    // another pair.
    if (pair.instance != made.instance || !pair.fresh) continue;
    events.push_back(EventOf(made.pair, pair, PairEvent::Type::collision));
    pair.fresh = false;
  }
  freshContacts.clear();
}

// The pair an event was made from, if it still exists: instances are never reused.
const ContactPairs::Pair* ContactPairs::Current(const PairEvent& event) const {
  if (event.pair >= pool.size()) return nullptr;
  const Pair& pair = pool[event.pair];
  // A free place and a default event both hold instance 0, so equality alone would match them.
  return pair.instance == event.instance && event.instance != 0 ? &pair : nullptr;
}

bool ContactPairs::IsCurrent(const PairEvent& event) const { return Current(event) != nullptr; }

const PairContact* ContactPairs::ContactOf(const PairEvent& event) const {
  const Pair* pair = Current(event);
  return pair && pair->kind == PairKind::contact ? &pair->contact : nullptr;
}

bool ContactPairs::IsDelivered(const PairEvent& event) const {
  const Pair* pair = Current(event);
  return pair && pair->kind == PairKind::trigger && pair->delivered;
}

void ContactPairs::MarkDelivered(const PairEvent& event) {
  // Current gives a const pair, so the flag is set through the pool. Erase reads it to decide on
  // an exit.
  if (const Pair* pair = Current(event); pair && pair->kind == PairKind::trigger) pool[event.pair].delivered = true;
}
