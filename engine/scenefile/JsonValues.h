#pragma once
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

// Typed reads of scene-file values; a value of the wrong shape throws TypeError with a
// message that says what was expected.
namespace JsonValues {

struct TypeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int ToInt(const nlohmann::json& j);
float ToFloat(const nlohmann::json& j);
bool ToBool(const nlohmann::json& j);
std::string ToString(const nlohmann::json& j);
glm::vec2 ToVec2(const nlohmann::json& j);
glm::vec3 ToVec3(const nlohmann::json& j);
glm::vec4 ToVec4(const nlohmann::json& j);  // 3 numbers mean alpha 1

double FromFloat(float v);
nlohmann::json FromVec(const glm::vec2& v);
nlohmann::json FromVec(const glm::vec3& v);
nlohmann::json FromVec(const glm::vec4& v);

}  // namespace JsonValues
