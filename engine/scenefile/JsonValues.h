#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

// Typed reads of scene-file values; a value of the wrong shape throws TypeError with a
// message that says what was expected.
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

// A text file (content, scripts): regular files only, so a FIFO or a device never blocks.
// Nothing, with the reason alone in `why` ("No such file or directory"), when it cannot be read.
std::optional<std::string> ReadText(const std::string& path, size_t maxBytes, std::string& why);
// One JSON value from such a file, read by Parse. Nothing when it cannot be, with `error` naming
// the file and the fault ("x.json: cannot open the scene file (No such file or directory)",
// "x.json: at nodes[0]: the key \"name\" is given twice in one object"); `what` names the file's kind.
std::optional<nlohmann::json> ReadFile(const std::string& path, size_t maxBytes, std::string_view what,
                                       std::string& error);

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
