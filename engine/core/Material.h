#pragma once
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

// A named surface look: a main colour plus named colour and float properties
// (shader-style names such as "_FoamColor"). Shared by every renderer that uses it.
class Material : public Object {
 public:
  static const char* StaticTypeName() { return "Material"; }
  explicit Material(std::string materialName = "Material") : name(std::move(materialName)) {}

  std::string name;
  glm::vec4 color{1.0f};
  std::map<std::string, glm::vec4> colors;
  std::map<std::string, float> floats;

  glm::vec4 GetColor(const std::string& property) const;
  void SetColor(const std::string& property, const glm::vec4& value);
  float GetFloat(const std::string& property) const;
  void SetFloat(const std::string& property, float value);
};
