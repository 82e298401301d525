/*
 * Reads and writes a material's properties by name, with the main colour held in its own field
 * instead of the map.
 */
#include "engine/core/Material.h"

// "_Color" is the main colour, as shaders usually name it.
glm::vec4 Material::GetColor(const std::string& property) const {
  if (property == "_Color") return color;
  // Uses find, so reading an unset property returns zeros without adding an entry.
  auto it = colors.find(property);
  return it == colors.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetColor(const std::string& property, const glm::vec4& value) {
  if (property == "_Color") {
    color = value;
    return;
  }
  colors[property] = value;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats.find(property);
  return it == floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& property, float value) { floats[property] = value; }
