#include "engine/physics/ContactPairs.h"

#include <cassert>
#include <utility>

uint64_t ContactPairs::Key(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

std::vector<uint64_t>& ContactPairs::AdjacencyOf(int proxy) {
  assert(proxy >= 0);
  if (size_t(proxy) >= adjacency.size()) adjacency.resize(size_t(proxy) + 1);
  return adjacency[size_t(proxy)];
}

ContactPairs::Pair* ContactPairs::Find(uint64_t key, PairKind& kind) {
  for (PairKind k : {PairKind::trigger, PairKind::contact}) {
    auto it = MapOf(k).find(key);
    if (it == MapOf(k).end()) continue;
    kind = k;
    return &it->second;
  }
  return nullptr;
}

PairEvent ContactPairs::EventOf(uint64_t key, const Pair& pair, PairEvent::Type type) {
  PairEvent event;
  event.key = key;
  event.type = type;
  event.first = pair.first;
  event.second = pair.second;
  event.instance = pair.instance;
  return event;
}

void ContactPairs::Insert(uint64_t key, PairKind kind, Pair pair) {
  auto& firstList = AdjacencyOf(pair.proxyFirst);
  pair.slotFirst = uint32_t(firstList.size());
  firstList.push_back(key);
  auto& secondList = AdjacencyOf(pair.proxySecond);
  pair.slotSecond = uint32_t(secondList.size());
  secondList.push_back(key);
  pair.instance = nextInstance++;
  MapOf(kind).emplace(key, pair);
  if (kind == PairKind::contact) freshContacts.push_back(key);
}

// Swap-removes one key from a proxy's list and tells the pair that moved into its place.
void ContactPairs::Unlink(int proxy, uint32_t position) {
  auto& list = adjacency[size_t(proxy)];
  const uint64_t moved = list.back();
  list[position] = moved;
  list.pop_back();
  if (position == list.size()) return;
  PairKind kind = PairKind::trigger;
  Pair* pair = Find(moved, kind);
  assert(pair);
  if (pair->proxyFirst == proxy) pair->slotFirst = position;
  else pair->slotSecond = position;
}

void ContactPairs::Erase(uint64_t key, PairKind kind, std::vector<PairEvent>* exits) {
  auto it = MapOf(kind).find(key);
  if (it == MapOf(kind).end()) return;
  const Pair pair = it->second;
  MapOf(kind).erase(it);
  Unlink(pair.proxyFirst, pair.slotFirst);
  Unlink(pair.proxySecond, pair.slotSecond);
  if (exits && kind == PairKind::trigger && pair.delivered) exits->push_back(EventOf(key, pair, PairEvent::Type::exit));
}

void ContactPairs::Touch(const Side& a, const Side& b, PairKind kind, const PairContact& contact,
                         std::vector<PairEvent>& exits) {
  const bool aFirst = a.serial < b.serial;
  const Side& first = aFirst ? a : b;
  const Side& second = aFirst ? b : a;
  const uint64_t key = Key(a.serial, b.serial);
  PairKind existingKind = PairKind::trigger;
  if (Pair* existing = Find(key, existingKind)) {
    if (existingKind == kind) {
      existing->touched = step;
      return;
    }
    Erase(key, existingKind, &exits);
  }
  Pair pair;
  pair.proxyFirst = first.proxy;
  pair.proxySecond = second.proxy;
  pair.first = first.collider;
  pair.second = second.collider;
  pair.touched = step;
  pair.contact = aFirst ? contact : contact.Flipped();
  Insert(key, kind, pair);
}

void ContactPairs::EndUntouched(int proxy, std::vector<PairEvent>& exits) {
  if (size_t(proxy) >= adjacency.size()) return;
  auto& list = adjacency[size_t(proxy)];
  for (size_t i = list.size(); i-- > 0;) {
    PairKind kind = PairKind::trigger;
    const uint64_t key = list[i];
    const Pair* pair = Find(key, kind);
    if (pair->touched != step) Erase(key, kind, &exits);
  }
}

void ContactPairs::RemoveAll(int proxy, std::vector<PairEvent>& exits, std::vector<int>& partners) {
  if (size_t(proxy) >= adjacency.size()) return;
  auto& list = adjacency[size_t(proxy)];
  while (!list.empty()) {
    PairKind kind = PairKind::trigger;
    const uint64_t key = list.back();
    const Pair* pair = Find(key, kind);
    if (kind == PairKind::contact) partners.push_back(pair->proxyFirst == proxy ? pair->proxySecond : pair->proxyFirst);
    Erase(key, kind, &exits);
  }
}

void ContactPairs::CollectStepEvents(std::vector<PairEvent>& events) {
  for (auto& [key, pair] : triggers) {
    if (pair.fresh) events.push_back(EventOf(key, pair, PairEvent::Type::enter));
    events.push_back(EventOf(key, pair, PairEvent::Type::stay));
    pair.fresh = false;
  }
  // Resting contacts can number in the thousands, so only the new ones are visited.
  for (uint64_t key : freshContacts) {
    auto it = contacts.find(key);
    if (it == contacts.end() || !it->second.fresh) continue;
    events.push_back(EventOf(key, it->second, PairEvent::Type::collision));
    it->second.fresh = false;
  }
  freshContacts.clear();
}

bool ContactPairs::IsCurrent(const PairEvent& event) const {
  const PairMap& map = MapOf(event.type == PairEvent::Type::collision ? PairKind::contact : PairKind::trigger);
  auto it = map.find(event.key);
  return it != map.end() && it->second.instance == event.instance;
}

const PairContact* ContactPairs::ContactOf(const PairEvent& event) const {
  auto it = contacts.find(event.key);
  return it != contacts.end() && it->second.instance == event.instance ? &it->second.contact : nullptr;
}

bool ContactPairs::IsDelivered(const PairEvent& event) const {
  auto it = triggers.find(event.key);
  return it != triggers.end() && it->second.instance == event.instance && it->second.delivered;
}

void ContactPairs::MarkDelivered(const PairEvent& event) {
  auto it = triggers.find(event.key);
  if (it != triggers.end() && it->second.instance == event.instance) it->second.delivered = true;
}
