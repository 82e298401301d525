/*
 * Builds animator controllers from JSON and hands out shared copies of them. Load turns a
 * reference into text, either the reference itself or a file below the content folder, parses it,
 * and passes the result to FromJson, which runs a ControllerReader over it. The free functions
 * each check and read one value or object and throw ParseError at the first thing wrong; the
 * reader records which clip, layer or state it is in, and FromJson joins both into one message.
 * Clips are read before layers, because states hold indexes into the clip list.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/platform/ContentFolder.h"
#include "engine/json/JsonValues.h"
#include "engine/platform/JsonFile.h"

using nlohmann::json;

namespace {

// Raised by the readers below and caught in FromJson, which turns it into the caller's error text
// and a null result.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Typed reads that name the key when the value has the wrong shape.
const json& Member(const json& object, const char* key) {
  // Looked up with find because operator[] on a const json object has undefined behaviour when the
  // key is absent. Optional keys are guarded by contains for the same reason.
  auto it = object.find(key);
  if (it == object.end()) throw ParseError(std::string("missing '") + key + "'");
  return *it;
}

float ReadNumber(const json& value, const char* key) {
  if (!value.is_number()) throw ParseError(std::string("'") + key + "' must be a number");
  // Finiteness is tested after narrowing to float: 1e300 is a valid JSON number and a finite
  // double, but too large for a float.
  const float number = value.get<float>();
  if (!std::isfinite(number)) throw ParseError(std::string("'") + key + "' is out of range");
  return number;
}

std::string ReadString(const json& value, const char* key) {
  if (!value.is_string()) throw ParseError(std::string("'") + key + "' must be a string");
  return value.get<std::string>();
}

glm::vec3 ReadVec3(const json& value) {
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
      !value[2].is_number())
    throw ParseError("'value' must be an array of 3 numbers");
  return {ReadNumber(value[0], "value"), ReadNumber(value[1], "value"), ReadNumber(value[2], "value")};
}

// Refusing unknown keys means a misspelt optional key, such as "lop" for "loop", is reported
// instead of silently leaving the default. The object check also lets callers use contains and
// find on the value afterwards.
void CheckKeys(const json& object, std::initializer_list<const char*> known, const std::string& what) {
  if (!object.is_object()) throw ParseError(what + " must be an object");
  for (const auto& item : object.items())
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return item.key() == k; }))
      throw ParseError("unknown key '" + item.key() + "' in " + what);
}

TransformTrack::Property ReadProperty(const json& value) {
  const std::string name = ReadString(value, "property");
  if (name == "position") return TransformTrack::Property::position;
  if (name == "rotation") return TransformTrack::Property::rotation;
  if (name == "scale") return TransformTrack::Property::scale;
  throw ParseError("'property' must be \"position\", \"rotation\" or \"scale\", not \"" + name + "\"");
}

TransformTrack ReadTrack(const json& def, float length) {
  CheckKeys(def, {"path", "property", "keys"}, "a track");
  TransformTrack track;
  if (def.contains("path")) track.path = ReadString(def["path"], "path");
  track.property = ReadProperty(Member(def, "property"));
  const json& keys = Member(def, "keys");
  if (!keys.is_array() || keys.empty()) throw ParseError("'keys' must be a non-empty array");
  for (const json& k : keys) {
    CheckKeys(k, {"time", "value"}, "a key");
    // Braces evaluate their items from left to right, so a bad time is reported before a bad
    // value.
    TransformTrack::Key key{ReadNumber(Member(k, "time"), "time"), ReadVec3(Member(k, "value"))};
    if (key.time < 0.0f || key.time > length) throw ParseError("a key's time lies outside the clip");
    // Equal times pass, only a step backwards fails: 0, 0.4, 0.4 is accepted, 0.4, 0.2 is not.
    // Both ends of the clip are valid key times.
    if (!track.keys.empty() && key.time < track.keys.back().time) throw ParseError("keys must be sorted by time");
    track.keys.push_back(key);
  }
  return track;
}

AnimationEvent ReadEvent(const json& def, float length) {
  CheckKeys(def, {"time", "name", "arg"}, "an event");
  AnimationEvent event{ReadNumber(Member(def, "time"), "time"), ReadString(Member(def, "name"), "name"), ""};
  if (def.contains("arg")) {
    const json& arg = def["arg"];
    // An argument that is not a string is kept as its JSON text, so 5 becomes "5" and true becomes
    // "true".
    event.argument = arg.is_string() ? arg.get<std::string>() : arg.dump();
  }
  if (event.name.empty()) throw ParseError("an event needs a name");
  if (event.time < 0.0f || event.time > length) throw ParseError("event '" + event.name + "' lies outside the clip");
  return event;
}

AnimationClip ReadClip(const std::string& name, const json& def) {
  CheckKeys(def, {"length", "loop", "events", "tracks"}, "a clip");
  AnimationClip clip;
  clip.name = name;
  // Read before events and tracks, whose times are checked against it.
  clip.length = ReadNumber(Member(def, "length"), "length");
  if (!(clip.length > 0.0f)) throw ParseError("'length' must be above 0");
  if (def.contains("loop")) {
    if (!def["loop"].is_boolean()) throw ParseError("'loop' must be true or false");
    clip.loop = def["loop"].get<bool>();
  }
  if (def.contains("events")) {
    if (!def["events"].is_array()) throw ParseError("'events' must be an array");
    for (const json& e : def["events"]) clip.events.push_back(ReadEvent(e, clip.length));
    // Unlike track keys, events may be written in any order. The stable sort keeps file order for
    // equal times: 0.6 A, 0.2 B, 0.2 C becomes B, C, A.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  if (def.contains("tracks")) {
    if (!def["tracks"].is_array()) throw ParseError("'tracks' must be an array");
    for (const json& t : def["tracks"]) clip.tracks.push_back(ReadTrack(t, clip.length));
  }
  return clip;
}

// Fills the controller it is given while walking the JSON. After a throw, `place` keeps its last
// value, which is how FromJson knows where reading stopped.
class ControllerReader {
 public:
  explicit ControllerReader(AnimatorController& c) : controller(c) {}

  void Read(const json& data) {
    CheckKeys(data, {"parameters", "clips", "layers"}, "a controller");
    if (data.contains("parameters")) ReadParameters(data["parameters"]);
    if (data.contains("clips")) ReadClips(data["clips"]);
    const json& layers = Member(data, "layers");
    if (!layers.is_array() || layers.empty()) throw ParseError("'layers' must be a non-empty array");
    for (size_t i = 0; i < layers.size(); ++i) {
      place = "layer " + std::to_string(i);
      controller.layers.push_back(ReadLayer(layers[i]));
    }
    place.clear();
  }

  std::string place;  // where the reader is, for the message

 private:
  void ReadParameters(const json& params) {
    if (!params.is_object()) throw ParseError("'parameters' must be an object of names and numbers");
    for (const auto& [name, value] : params.items())
      controller.parameters.emplace_back(name, ReadNumber(value, name.c_str()));
  }

  void ReadClips(const json& clips) {
    if (!clips.is_object()) throw ParseError("'clips' must be an object of clips by name");
    // nlohmann's json keeps object members sorted by key, so clip indexes follow the names and not
    // the file: Walk, Idle, Punch are stored as Idle 0, Punch 1, Walk 2.
    for (const auto& [name, def] : clips.items()) {
      place = "clip '" + name + "'";
      controller.clips.push_back(ReadClip(name, def));
    }
    place.clear();
  }

  AnimatorLayer ReadLayer(const json& def) {
    CheckKeys(def, {"name", "weight", "default", "states"}, "a layer");
    AnimatorLayer layer;
    if (def.contains("name")) layer.name = ReadString(def["name"], "name");
    if (!layer.name.empty()) place += " '" + layer.name + "'";
    // An out-of-range weight is clamped, not refused: 3 becomes 1 and -1 becomes 0.
    if (def.contains("weight")) layer.weight = std::clamp(ReadNumber(def["weight"], "weight"), 0.0f, 1.0f);
    const json& states = Member(def, "states");
    if (!states.is_array() || states.empty()) throw ParseError("'states' must be a non-empty array");
    const std::string layerPlace = place;
    for (const json& s : states) {
      // ReadState appends the state's name to `place`, so it is reset for each state; otherwise
      // names would pile up as "layer 1, state 'A', state 'B'".
      place = layerPlace;
      layer.states.push_back(ReadState(s, layer));
    }
    place = layerPlace;
    // Resolved after the states are read, since FindState searches them. Without the key the index
    // stays 0, which exists because an empty state list was refused above.
    if (def.contains("default")) {
      const std::string name = ReadString(def["default"], "default");
      layer.defaultState = layer.FindState(name);
      if (layer.defaultState < 0) throw ParseError("no state '" + name + "' for 'default'");
    }
    return layer;
  }

  AnimatorState ReadState(const json& def, const AnimatorLayer& layer) {
    CheckKeys(def, {"name", "clip", "blend", "speed"}, "a state");
    AnimatorState state;
    state.name = ReadString(Member(def, "name"), "name");
    place += ", state '" + state.name + "'";
    // `layer` holds only the states read so far, so this finds an earlier state of the same name
    // and never the one being read.
    if (layer.FindState(state.name) >= 0) throw ParseError("a second state of that name");
    if (def.contains("speed")) state.speed = std::max(0.0f, ReadNumber(def["speed"], "speed"));
    // The two sides are equal when both keys are present and also when neither is, so one test
    // refuses both cases.
    if (def.contains("clip") == def.contains("blend")) throw ParseError("a state needs either 'clip' or 'blend'");
    if (def.contains("clip")) state.clip = ClipIndex(ReadString(def["clip"], "clip"));
    else ReadBlend(def["blend"], state);
    return state;
  }

  // Leaves state.clip at -1, which marks the state as a blend.
  void ReadBlend(const json& def, AnimatorState& state) {
    CheckKeys(def, {"parameter", "motions"}, "a blend");
    state.blendParameter = ReadString(Member(def, "parameter"), "parameter");
    const json& motions = Member(def, "motions");
    if (!motions.is_array() || motions.empty()) throw ParseError("'motions' must be a non-empty array");
    for (const json& m : motions) {
      CheckKeys(m, {"clip", "threshold"}, "a motion");
      AnimatorState::Motion motion{ClipIndex(ReadString(Member(m, "clip"), "clip")),
                                   ReadNumber(Member(m, "threshold"), "threshold")};
      // Thresholds must rise strictly: 0, 1, 1 is refused, so the gap between neighbouring motions
      // is always above zero.
      if (!state.motions.empty() && motion.threshold <= state.motions.back().threshold)
        throw ParseError("motions must be sorted by rising threshold");
      state.motions.push_back(motion);
    }
  }

  int ClipIndex(const std::string& name) const {
    const int index = controller.FindClip(name);
    if (index < 0) throw ParseError("unknown clip '" + name + "'");
    return index;
  }

  AnimatorController& controller;
};

// 16 << 20 is 16,777,216 bytes, the limit passed when a controller file is read.
constexpr size_t maxFileBytes = 16u << 20;
constexpr size_t maxInlineKept = 512;

}  // namespace

int AnimatorLayer::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindClip(const std::string& clipName) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == clipName) return static_cast<int>(i);
  return -1;
}

// The controller is filled in place but returned only when the whole document was read, so a
// half-built one never gets out. `error` is written on failure only, for example "<source>: layer
// 1 'Punch', state '0': unknown clip 'Hit'".
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& data, const std::string& source,
                                                                       std::string& error) {
  auto controller = std::make_shared<AnimatorController>();
  ControllerReader reader(*controller);
  try {
    reader.Read(data);
  } catch (const ParseError& e) {
    error = source + ": " + (reader.place.empty() ? "" : reader.place + ": ") + e.what();
    return nullptr;
  } catch (const json::exception& e) {
    error = source + ": " + (reader.place.empty() ? "" : reader.place + ": ") + e.what();
    return nullptr;
  }
  return controller;
}

// Controllers never change while the program runs, so each file or inline text is read once
// and every animator that names it shares the result. A program that makes up ever new
// inline texts (a fuzzer) stops adding them after a few hundred.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& reference, std::string& error) {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  const auto first = reference.find_first_not_of(" \t\r\n");
  // Leading white space is skipped, so an inline text may start with a line break before its
  // brace. A blank reference counts as a path.
  const bool isInline = first != std::string::npos && reference[first] == '{';
  // The content folder is part of a file's key, so the same relative path under another folder is
  // a separate entry. Inline texts match only when identical, white space included.
  const std::string key = isInline ? reference : ContentFolder::Current() + "/" + reference;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const std::string source = isInline ? "inline animator controller" : key;
  std::string text = reference;
  if (!isInline) {
    std::string why;
    auto file = JsonFile::ReadText(key, maxFileBytes, why);
    if (!file) {
      error = key + ": cannot open the animator controller (" + why + ")";
      return nullptr;
    }
    text = std::move(*file);
  }
  json data;
  try {
    data = JsonValues::Parse(text);
  } catch (const JsonValues::ParseFailure& e) {
    error = source + ": " + e.what();
    return nullptr;
  }
  auto controller = FromJson(data, source, error);
  static size_t inlineCount = 0;
  // Failures are not cached, so a bad reference is read again on the next call. The counter moves
  // only for inline texts that loaded: the first 512 are kept, and later ones are still returned
  // but not shared.
  if (controller && (!isInline || inlineCount++ < maxInlineKept)) cache[key] = controller;
  return controller;
}
