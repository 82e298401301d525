/*
 * Turns the text of an input script into a list of events, checking each line against the ones
 * before it. ParseFile loads the text and Parse cuts it into lines; ParseLine then reads one JSON
 * object, checks its field names and frame, and hands it to ReadKey or ReadPointer. One
 * ScriptState goes from line to line and carries the last frame and whether the pointer is held.
 * An empty optional means success at each step, and the first message ends the parse.
 */
#include "engine/input/InputScript.h"

#include <climits>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>
#include <fmt/format.h>

#include "engine/input/Keys.h"
#include "engine/json/JsonValues.h"
#include "engine/platform/JsonFile.h"

using nlohmann::json;

namespace {

// A line is one flat object; the bound only keeps a hostile line from nesting without end.
constexpr int maxLineNesting = 16;

// 256 MiB, or 268435456 bytes: the limit ParseFile gives to JsonFile::ReadText.
constexpr size_t maxScriptBytes = 256u << 20;

// What the lines before this one have established.
struct ScriptState {
  // Zero lies below the smallest valid frame, so the first event passes the order check.
  int lastFrame = 0;
  int lastFrameLine = 0;
  bool pointerHeld = false;
  int pressLine = 0;
};

// Only spaces and tabs count as blank here, so Parse has to strip a trailing carriage return
// first.
bool IsSkipped(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

// Refuses a misspelt field such as "pointr" by name instead of ignoring it.
std::optional<std::string> CheckKeys(const json& object) {
  for (const auto& [key, value] : object.items())
    if (key != "frame" && key != "key" && key != "pointer" && key != "x" && key != "y")
      return "unknown field \"" + key + "\"";
  return std::nullopt;
}

// An equal frame is accepted, so several events can share one: after frame 20, another 20 passes
// and 19 is refused.
std::optional<std::string> ReadFrame(const json& object, ScriptState& state, int line, int& frame) {
  auto it = object.find("frame");
  if (it == object.end()) return std::string("missing \"frame\"");
  // The type test comes first because get would throw on a string. A fraction such as 2.5 is
  // refused, and the range test keeps the cast to int below from losing anything.
  if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > INT_MAX)
    return std::string("\"frame\" must be a whole number, 1 or more");
  frame = static_cast<int>(it->get<long long>());
  if (frame < state.lastFrame)
    return "frame " + std::to_string(frame) + " comes after frame " + std::to_string(state.lastFrame) +
           " of line " + std::to_string(state.lastFrameLine) + "; frames must not go backwards";
  state.lastFrame = frame;
  state.lastFrameLine = line;
  return std::nullopt;
}

std::optional<std::string> ReadKey(const json& object, InputEvent& event) {
  const json& key = object["key"];
  if (!key.is_string() || key.get<std::string>().empty()) return std::string("\"key\" must be a key name");
  const std::string& name = key.get_ref<const std::string&>();
  if (!Keys::IsKeyName(name)) {
    constexpr size_t shown = 24;  // a name can be megabytes long
    return "unknown key \"" + name.substr(0, shown) + (name.size() > shown ? "...\"" : "\"") +
           " (letters, digits, F1 to F12, Escape, Space, Enter, Tab, Backspace, Left, Right, Up, Down)";
  }
  // CheckKeys lets these two through on every line, so a key event has to refuse them itself.
  if (object.contains("x") || object.contains("y")) return std::string("\"x\" and \"y\" belong to pointer events");
  event.kind = InputEvent::Kind::key;
  event.key = key.get<std::string>();
  event.keyDown = true;
  return std::nullopt;
}

// Only "up" may leave out both coordinates; hasPosition then stays false, and the snapshot keeps
// the old position.
std::optional<std::string> ReadPosition(const json& object, const std::string& action, InputEvent& event) {
  const bool hasX = object.contains("x"), hasY = object.contains("y");
  if (!hasX && !hasY) {
    if (action == "up") return std::nullopt;
    return "pointer \"" + action + "\" needs \"x\" and \"y\"";
  }
  if (hasX != hasY) return std::string("\"x\" and \"y\" come together");
  for (const char* axis : {"x", "y"}) {
    const json& v = object[axis];
    // Written as a negated <= so that NaN would fail too; 1e300 is refused because it does not fit
    // a float.
    if (!v.is_number() || !(std::abs(v.get<double>()) <= std::numeric_limits<float>::max()))
      return fmt::format("\"{}\" must be a number", axis);
  }
  event.hasPosition = true;
  event.position = {object["x"].get<float>(), object["y"].get<float>()};
  return std::nullopt;
}

// Pairs presses with releases: a second "down" needs an "up" in between, while a "move" is
// accepted whether or not the pointer is held.
std::optional<std::string> ReadPointer(const json& object, ScriptState& state, int line, InputEvent& event) {
  const json& pointer = object["pointer"];
  // A value that is not a string becomes an empty action and so ends in the error below.
  const std::string action = pointer.is_string() ? pointer.get<std::string>() : "";
  if (action == "down") event.action = PointerAction::down;
  else if (action == "move") event.action = PointerAction::move;
  else if (action == "up") event.action = PointerAction::up;
  else return fmt::format("unknown pointer action {} (expected \"down\", \"move\" or \"up\")", pointer.dump());
  if (auto error = ReadPosition(object, action, event)) return error;
  if (event.action == PointerAction::down) {
    if (state.pointerHeld)
      return "pointer \"down\" while it is already down (pressed on line " + std::to_string(state.pressLine) + ")";
    state.pointerHeld = true;
    state.pressLine = line;
  } else if (event.action == PointerAction::up) {
    if (!state.pointerHeld) return std::string("pointer \"up\" without a press before it");
    state.pointerHeld = false;
  }
  event.kind = InputEvent::Kind::pointer;
  return std::nullopt;
}

std::optional<std::string> ParseLine(std::string_view text, ScriptState& state, int line, ScriptedInput& out) {
  json object;
  try {
    object = JsonValues::Parse(text, maxLineNesting);
  } catch (const JsonValues::DuplicateKeyFailure& e) {
    return std::string(e.what());
  } catch (const JsonValues::ParseFailure&) {
    return std::string("not valid JSON");
  }
  if (!object.is_object()) return std::string("expected one JSON object");
  if (auto error = CheckKeys(object)) return error;
  if (auto error = ReadFrame(object, state, line, out.frame)) return error;
  const bool hasKey = object.contains("key"), hasPointer = object.contains("pointer");
  if (hasKey && hasPointer) return std::string("a line holds either \"key\" or \"pointer\", not both");
  if (!hasKey && !hasPointer) return std::string("needs \"key\" or \"pointer\"");
  out.line = line;
  return hasKey ? ReadKey(object, out.event) : ReadPointer(object, state, line, out.event);
}

}  // namespace

// Each call starts with fresh state, so frame order and presses are checked within one text only.
std::optional<std::string> InputScript::Parse(std::string_view text, const std::string& sourceName,
                                              std::vector<ScriptedInput>& out) {
  ScriptState state;
  std::vector<ScriptedInput> events;
  int lineNumber = 0;
  size_t start = 0;
  // Equality is included, so text that ends in a newline yields one last empty line, which is
  // skipped; empty text succeeds with no events.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    start = end + 1;
    if (IsSkipped(line)) continue;
    ScriptedInput event;
    if (auto error = ParseLine(line, state, lineNumber, event))
      return sourceName + ":" + std::to_string(lineNumber) + ": " + *error;
    events.push_back(std::move(event));
  }
  out.insert(out.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  return std::nullopt;
}

std::optional<std::string> InputScript::ParseFile(const std::string& path, std::vector<ScriptedInput>& out) {
  std::string why;
  auto text = JsonFile::ReadText(path, maxScriptBytes, why);
  if (!text) return path + ": cannot open the input script (" + why + ")";
  return Parse(*text, path, out);
}
