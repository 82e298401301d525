#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

// JSON values as our files hold them, apart from where the text comes from: a parser that
// refuses what we never write, and typed reads, where a value of the wrong shape throws
// TypeError with a message that says what was expected. Files are read by JsonFile
// (engine/platform).
namespace JsonValues {

struct TypeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Why a text is not one JSON value we accept: the parser's reason, a number past the range
// of a double, a key given twice in one object, or nesting deeper than the bound, with where
// it happened when that is inside a value ("at nodes[3].components[0].speed: number overflow
// parsing '1e999'").
struct ParseFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Valid JSON that still cannot be read one way: an object that gives a key twice.
struct DuplicateKeyFailure : ParseFailure {
  using ParseFailure::ParseFailure;
};

// Our files nest well under 64 levels. The bound keeps every recursive walk over a parsed
// value (copies, comparisons, dumps) far from the end of the stack.
constexpr int maxNesting = 128;

nlohmann::json Parse(std::string_view text, int maxDepth = maxNesting);  // throws ParseFailure

int ToInt(const nlohmann::json& j);
float ToFloat(const nlohmann::json& j);  // finite floats only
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
