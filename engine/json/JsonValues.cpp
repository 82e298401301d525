/*
 * Turns text into nlohmann values under stricter rules than the library's own, and converts
 * between such values and plain C++ and glm types. Parse gives the library a PathTracker as its
 * callback; the tracker follows the open containers and throws to stop the parse, and Parse
 * rethrows the refusal with the tracker's path in front. The To functions check the shape before
 * they read, vectors passing each component through ToFloat. FromVec goes the other way through
 * FromFloat.
 */
#include "engine/json/JsonValues.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

namespace JsonValues {

namespace {

using Event = nlohmann::json::parse_event_t;

struct TooDeep {};
struct DuplicateKey {
  std::string key;
};

// Follows the parser through the containers it is in, so a failure can say where it was.
class PathTracker {
 public:
  explicit PathTracker(int bound) : maxDepth(bound) {}

  bool operator()(int, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        // The test comes before the push, so a bound of 2 lets [[1]] through and stops at the
        // third bracket of [[[1]]].
        if (static_cast<int>(frames.size()) >= maxDepth) throw TooDeep{};
        frames.push_back({event == Event::array_start, 0, {}, {}});
        break;
      case Event::key: {
        // A key given twice would leave one of the values unread without a word.
        Frame& object = frames.back();
        // Stored before the duplicate test, so the path already ends in the repeated key when the
        // throw happens.
        object.key = parsed.get<std::string>();
        if (!object.seen.insert(object.key).second) throw DuplicateKey{object.key};
        break;
      }
      case Event::object_end:
      case Event::array_end:
        // Pop first, because Advance must move the parent on: in [[1],2] the end of the inner
        // array takes the outer index from 0 to 1.
        frames.pop_back();
        Advance();
        break;
      case Event::value:
        Advance();
        break;
    }
    return true;
  }

  // "nodes[3].components[0].speed", the middle left out of very deep places.
  std::string Path() const {
    std::string path;
    for (size_t i = 0; i < frames.size(); ++i) {
      if (frames.size() > 12 && i == 4) path += "...";
      // Beyond 12 frames only the first four and last six are printed; with 13, frames 4 to 6 are
      // skipped.
      if (frames.size() > 12 && i >= 4 && i + 6 < frames.size()) continue;
      const Frame& f = frames[i];
      if (f.array) path += "[" + std::to_string(f.index) + "]";
      else if (!f.key.empty()) path += (path.empty() ? "" : ".") + f.key;
    }
    return path;
  }

 private:
  struct Frame {
    bool array;
    size_t index;
    std::string key;
    std::unordered_set<std::string> seen;  // an object's keys so far
  };
  // A value ended: the next element of an array, or no key yet in an object.
  void Advance() {
    if (frames.empty()) return;
    if (frames.back().array) ++frames.back().index;
    else frames.back().key.clear();
  }
  std::vector<Frame> frames;
  int maxDepth;
};

// nlohmann's messages begin with "[json.exception.parse_error.101] ".
std::string Reason(const nlohmann::json::exception& e) {
  const std::string what = e.what();
  const size_t end = what.find("] ");
  return end == std::string::npos ? what : what.substr(end + 2);
}

}  // namespace

nlohmann::json Parse(std::string_view text, int maxDepth) {
  PathTracker tracker(maxDepth);
  // Runs inside the catch handlers, so the tracker is declared outside the try block to outlive
  // the unwinding.
  auto where = [&] {
    const std::string path = tracker.Path();
    return path.empty() ? std::string() : "at " + path + ": ";
  };
  try {
    // The parser keeps its callback by value; without std::ref a copy would collect the frames and
    // where() would see an empty tracker.
    return nlohmann::json::parse(text.begin(), text.end(), std::ref(tracker));
  } catch (const DuplicateKey& d) {
    throw DuplicateKeyFailure(where() + "the key \"" + d.key + "\" is given twice in one object");
  } catch (const TooDeep&) {
    throw ParseFailure(where() + "nesting deeper than " + std::to_string(maxDepth) + " levels");
  } catch (const nlohmann::json::parse_error& e) {
    // parse_error derives from exception and has to be caught first; the last handler takes the
    // rest, such as a number beyond double's range.
    throw ParseFailure(where() + "not valid JSON: " + Reason(e));
  } catch (const nlohmann::json::exception& e) {
    throw ParseFailure(where() + Reason(e));
  }
}

int ToInt(const nlohmann::json& j) {
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      throw TypeError("integer out of range");
    return static_cast<int>(v);
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // A float without a fraction is accepted: 3.0 gives 3, 3.5 throws. The size is tested before
    // the cast, which is undefined for values int cannot hold.
    if (d == std::floor(d) && std::abs(d) < 2147483647.0) return static_cast<int>(d);
  }
  throw TypeError("expected an integer");
}

float ToFloat(const nlohmann::json& j) {
  if (!j.is_number()) throw TypeError("expected a number");
  const double d = j.get<double>();
  // The negated comparison also refuses NaN, along with values like 1e39.
  if (!(std::abs(d) <= std::numeric_limits<float>::max())) throw TypeError("number out of range");
  return static_cast<float>(d);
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
  // JSON has no NaN or infinity, so they are written as 0.
  if (!std::isfinite(v)) return 0.0;
  return std::stod(fmt::format("{}", v));
}

nlohmann::json FromVec(const glm::vec2& v) { return {FromFloat(v.x), FromFloat(v.y)}; }
nlohmann::json FromVec(const glm::vec3& v) { return {FromFloat(v.x), FromFloat(v.y), FromFloat(v.z)}; }
nlohmann::json FromVec(const glm::vec4& v) { return {FromFloat(v.x), FromFloat(v.y), FromFloat(v.z), FromFloat(v.w)}; }

}  // namespace JsonValues
