/*
 * Keeps the system factories sorted by order number in a local static, ready for registrations
 * during static initialization.
 */
#include "engine/core/EngineSystem.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<std::pair<int, SystemRegistry::Factory>>& Factories() {
  static std::vector<std::pair<int, SystemRegistry::Factory>> factories;
  return factories;
}
}  // namespace

bool SystemRegistry::Register(int order, Factory factory) {
  auto& all = Factories();
  all.emplace_back(order, std::move(factory));
  // Stable, so systems with equal order numbers keep the sequence they registered in.
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return true;
}

const std::vector<std::pair<int, SystemRegistry::Factory>>& SystemRegistry::All() { return Factories(); }
