#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Component;

// Component classes by name, for the scene loader.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static bool Register(const std::string& typeName, Factory factory);
  static std::unique_ptr<Component> Create(const std::string& typeName);  // null if unknown
  static std::vector<std::string> TypeNames();
};
