/*
 * Converts between JSON values and plain C++ and glm types. The reads test the JSON kind first and
 * throw TypeError rather than coerce, so "1" is no number and 1 is no bool; vectors are read
 * element by element through ToFloat. The writes pass each component through FromFloat, which
 * keeps dumped numbers short.
 */
#include "engine/scenefile/JsonValues.h"

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

namespace JsonValues {

int ToInt(const nlohmann::json& j) {
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      throw TypeError("integer out of range");
    return static_cast<int>(v);
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // 3.0 is taken as 3, while 3.5 falls through to the throw. The bound keeps the cast within
    // int, and infinity fails it.
    if (d == std::floor(d) && std::abs(d) < 2147483647.0) return static_cast<int>(d);
  }
  throw TypeError("expected an integer");
}

float ToFloat(const nlohmann::json& j) {
  if (!j.is_number()) throw TypeError("expected a number");
  return j.get<float>();
}

bool ToBool(const nlohmann::json& j) {
  if (!j.is_boolean()) throw TypeError("expected true or false");
  return j.get<bool>();
}

std::string ToString(const nlohmann::json& j) {
  if (!j.is_string()) throw TypeError("expected a string");
  return j.get<std::string>();
}

template <int N>
static glm::vec<N, float> ToVecN(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != N) throw TypeError("expected an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = ToFloat(j[static_cast<size_t>(i)]);
  return v;
}

glm::vec2 ToVec2(const nlohmann::json& j) { return ToVecN<2>(j); }
glm::vec3 ToVec3(const nlohmann::json& j) { return ToVecN<3>(j); }

glm::vec4 ToVec4(const nlohmann::json& j) {
  if (j.is_array() && j.size() == 3) return glm::vec4(ToVecN<3>(j), 1.0f);
  if (j.is_array() && j.size() == 4) return ToVecN<4>(j);
  throw TypeError("expected an array of 3 or 4 numbers");
}

// The shortest decimal that reads back as the same float, so 0.3f dumps as 0.3.
double FromFloat(float v) {
  // JSON has no number for infinity or NaN, so both are written as 0.
  if (!std::isfinite(v)) return 0.0;
  // Widening the float directly would give 0.30000001192092896 for 0.3f.
  return std::stod(fmt::format("{}", v));
}

nlohmann::json FromVec(const glm::vec2& v) { return {FromFloat(v.x), FromFloat(v.y)}; }
nlohmann::json FromVec(const glm::vec3& v) { return {FromFloat(v.x), FromFloat(v.y), FromFloat(v.z)}; }
nlohmann::json FromVec(const glm::vec4& v) { return {FromFloat(v.x), FromFloat(v.y), FromFloat(v.z), FromFloat(v.w)}; }

}  // namespace JsonValues
