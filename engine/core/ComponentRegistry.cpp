/*
 * Builds components from their type names, through a map of factories. The map is a local static
 * created on first use, so code that registers during static initialization finds it ready.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

#include "engine/core/Component.h"

namespace {
std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> factories;
  return factories;
}
}  // namespace

bool ComponentRegistry::Register(const std::string& typeName, Factory factory) {
  // Registering a name again replaces its factory.
  Factories()[typeName] = std::move(factory);
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
  auto it = Factories().find(typeName);
  if (it == Factories().end()) return nullptr;
  return it->second();
}

std::vector<std::string> ComponentRegistry::TypeNames() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}
