/*
 * Writes a play session as one JSON object per line and reads it back. SessionRecorder puts a
 * header first, then a frame line when the length or size changes, a line for each input event it
 * keeps, and an end line. SessionRecording::Read checks the header and frame lines itself and
 * hands the rest to InputScript::Parse. Writer and reader must agree on the field names, the hex
 * form and the ranges, so a change to one side needs its match in the other.
 */
#include "engine/frame/SessionRecording.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/input/Keys.h"
#include "engine/json/JsonValues.h"
#include "engine/platform/JsonFile.h"

using nlohmann::json;

namespace {

constexpr size_t maxRecordingBytes = 512u << 20;
constexpr int maxLineNesting = 16;

// High half of the byte first: 10 becomes "0a" and 255 becomes "ff".
std::string ToHex(const std::vector<uint8_t>& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}

// Takes lower case only, which is what ToHex writes; -1 marks any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Empty text gives an empty list, which is a valid empty file; null is kept for an odd length or a
// character that is no digit.
std::optional<std::vector<uint8_t>> FromHex(const std::string& text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return bytes;
}

// The range is tested as long long before the values are read as int, so a huge number is refused
// instead of being cut down to fit.
std::optional<glm::ivec2> ReadSize(const json& value) {
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  for (const json& each : value)
    if (!each.is_number_integer() || each.get<long long>() < 1 || each.get<long long>() > 65536) return std::nullopt;
  return glm::ivec2(value[0].get<int>(), value[1].get<int>());
}

// The header's fields, each checked; the message names the first that is wrong.
std::optional<std::string> ReadHeader(const json& object, SessionHeader& header) {
  if (!object.is_object() || object.value("recording", 0) != 1) return "the first line is not a recording's header";
  // A missing key comes back as null and fails the type test, so absent and mistyped fields get
  // the same message.
  const json& seed = object.value("seed", json());
  // Digits are checked first because stoull would also take leading spaces or a sign.
  if (!seed.is_string() || seed.get<std::string>().empty() ||
      seed.get<std::string>().find_first_not_of("0123456789") != std::string::npos)
    return "\"seed\" must be a decimal string";
  // A number too large for 64 bits makes stoull throw, and the handler turns that into the same
  // message.
  try {
    size_t used = 0;
    header.seed = std::stoull(seed.get<std::string>(), &used);
    if (used != seed.get<std::string>().size()) return "\"seed\" must be a decimal string";
  } catch (const std::exception&) {
    return "\"seed\" must be a decimal string";
  }
  const auto size = ReadSize(object.value("size", json()));
  if (!size) return "\"size\" must be [width, height] in pixels";
  header.size = *size;
  if (!object.value("autopilot", json()).is_boolean()) return "\"autopilot\" must be true or false";
  header.autopilot = object["autopilot"].get<bool>();
  if (!object.value("date", json()).is_number_integer()) return "\"date\" must be a whole number of ticks";
  header.dateTicks = object["date"].get<int64_t>();
  // The files are optional: without the key the loop below has nothing to visit.
  const json& files = object.value("files", json::object());
  if (!files.is_object()) return "\"files\" must be an object of names and hex bytes";
  for (const auto& [name, text] : files.items()) {
    auto bytes = text.is_string() ? FromHex(text.get<std::string>()) : std::nullopt;
    if (!bytes) return "file \"" + name + "\" is not hex bytes";
    header.files[name] = std::move(*bytes);
  }
  return std::nullopt;
}

// A frame-length or end line; false when the line is an input event instead.
bool ReadFrameLine(const json& object, SessionRecording& out, std::string& error) {
  if (!object.is_object() || (!object.contains("seconds") && !object.contains("end"))) return false;
  const json& frame = object.value("frame", json());
  if (!frame.is_number_integer() || frame.get<long long>() < 1 || frame.get<long long>() > INT32_MAX) {
    // Returns true even on an error, since the line was a frame line; Read tells the two apart by
    // whether the text is empty.
    error = "\"frame\" must be a whole number, 1 or more";
    return true;
  }
  const int number = frame.get<int>();
  if (object.contains("end")) {
    // The run may go on long after the last change of length: a length line at frame 1 and an end
    // line at 600 give 600.
    out.lastFrame = std::max(out.lastFrame, number);
    return true;
  }
  const json& seconds = object["seconds"];
  if (!seconds.is_number() || !(seconds.get<double>() >= 0.0 && seconds.get<double>() <= 10.0)) {
    error = "\"seconds\" must be a frame length from 0 to 10";
    return true;
  }
  FrameLength length{number, seconds.get<float>(), std::nullopt};
  // The size is assigned inside the condition; a line without one leaves it null, meaning
  // unchanged.
  if (object.contains("size") && !(length.size = ReadSize(object["size"]))) {
    error = "\"size\" must be [width, height] in pixels";
    return true;
  }
  // SecondsOf stops at the first later frame, so it depends on this order. Equal numbers are
  // allowed.
  if (!out.lengths.empty() && number < out.lengths.back().frame) {
    error = "frames must not go backwards";
    return true;
  }
  out.lengths.push_back(length);
  out.lastFrame = std::max(out.lastFrame, number);
  return true;
}

// At least 1, because ReadFrameLine refuses a smaller frame number; a run that ended before its
// first frame still reads back.
std::string EndLine(int lastFrame) { return json({{"frame", std::max(lastFrame, 1)}, {"end", true}}).dump(); }

}  // namespace

// Each length holds until the next one: with 0.02 from frame 1 and 0.03 from frame 10, frame 9
// gets 0.02 and frame 10 gets 0.03. Frames before the first entry get 1/60.
float SessionRecording::SecondsOf(int frame) const {
  float seconds = 1.0f / 60.0f;
  for (const FrameLength& length : lengths) {
    if (length.frame > frame) break;
    seconds = length.seconds;
  }
  return seconds;
}

// Unlike SecondsOf this matches the exact frame only, so null means no size was noted there, not
// that the size is unknown.
std::optional<glm::ivec2> SessionRecording::SizeAt(int frame) const {
  for (const FrameLength& length : lengths)
    if (length.frame == frame && length.size) return length.size;
  return std::nullopt;
}

// Frame lines are taken out and left as blank lines, so the input script's parser reads the
// rest and its messages keep the file's line numbers.
std::optional<std::string> SessionRecording::Read(const std::string& path, SessionRecording& out) {
  // Lengths are appended to what `out` holds and a failure leaves it partly filled, so pass a
  // fresh one and drop it on error.
  std::string why;
  auto text = JsonFile::ReadText(path, maxRecordingBytes, why);
  if (!text) return path + ": cannot open the recording (" + why + ")";
  std::string script;
  script.reserve(text->size());
  int lineNumber = 0;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    // A last line without a newline still counts; start then passes the end of the text and the
    // loop stops.
    if (end == std::string::npos) end = text->size();
    const std::string_view line(text->data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    json object;
    try {
      object = JsonValues::Parse(line, lineNumber == 1 ? JsonValues::maxNesting : maxLineNesting);
    } catch (const JsonValues::ParseFailure&) {
      if (lineNumber == 1) return path + ":1: the first line is not a recording's header";
      script.append(line).push_back('\n');  // the script's parser names the fault
      continue;
    }
    std::string error;
    if (lineNumber == 1) {
      if (auto headerError = ReadHeader(object, out.header)) return path + ":1: " + *headerError;
      script.push_back('\n');
    } else if (ReadFrameLine(object, out, error)) {
      if (!error.empty()) return fmt::format("{}:{}: {}", path, lineNumber, error);
      script.push_back('\n');
    } else {
      script.append(line).push_back('\n');
    }
  }
  if (lineNumber == 0) return path + ": the recording is empty";
  if (auto error = InputScript::Parse(script, path, out.events)) return error;
  // A recording that broke off without an end line still reaches its last event.
  if (!out.events.empty()) out.lastFrame = std::max(out.lastFrame, out.events.back().frame);
  return std::nullopt;
}

// Closing adds no end line; that takes a call to End beforehand.
SessionRecorder::~SessionRecorder() {
  if (file) std::fclose(file);
}

bool SessionRecorder::Open(const std::string& where, const SessionHeader& header, std::string* error) {
  path = where;
  file = std::fopen(path.c_str(), "w");
  if (!file) {
    if (error) *error = "cannot write the recording to " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  json files = json::object();
  for (const auto& [name, bytes] : header.files) files[name] = ToHex(bytes);
  // The seed is written as a string, the form ReadHeader demands, because many JSON readers hold
  // numbers as doubles and lose digits above 2^53.
  const json line = {{"recording", 1},
                     {"seed", std::to_string(header.seed)},
                     {"size", {header.size.x, header.size.y}},
                     {"autopilot", header.autopilot},
                     {"date", header.dateTicks},
                     {"files", files}};
  WriteLine(line.dump());
  return true;
}

void SessionRecorder::WriteLine(const std::string& line) {
  if (!file) return;
  std::fputs(line.c_str(), file);
  std::fputc('\n', file);
}

void SessionRecorder::BeginFrame(int frame, float seconds, glm::ivec2 size) {
  if (!file) return;
  // A steady rate costs one line in all, as SecondsOf carries the length forward to later frames.
  if (seconds != lastSeconds || size != lastSize) {
    json line = {{"frame", frame}, {"seconds", seconds}};
    if (size != lastSize) line["size"] = {size.x, size.y};
    WriteLine(line.dump());
    lastSeconds = seconds;
    lastSize = size;
  }
  // Happens even when nothing changed, so a crash of the program loses at most the input of the
  // frame it struck.
  std::fflush(file);  // the lines of the frame before
}

// Only what changed the snapshot is kept, so the lines always read as a valid script: a press
// while held is the move it acted as, a release while not held did nothing, and a key counts
// once, when it goes down.
void SessionRecorder::Input(int frame, const InputEvent& event) {
  if (!file) return;
  json line = {{"frame", frame}};
  if (event.kind == InputEvent::Kind::key) {
    if (!event.keyDown || !Keys::IsKeyName(event.key)) return;  // a key the game has no name for does nothing
    line["key"] = event.key;
  } else {
    PointerAction action = event.action;
    // This comes before the position test, so a second press without a position is dropped like
    // any such move, while a first press or a release is kept without one.
    if (action == PointerAction::down && pointerHeld) action = PointerAction::move;
    if (action == PointerAction::up && !pointerHeld) return;
    if (action == PointerAction::move && !event.hasPosition) return;
    // Updated only for events that are written, so the flag matches what a reader of the lines
    // would conclude. A move keeps it as it was.
    pointerHeld = action == PointerAction::down || (pointerHeld && action != PointerAction::up);
    line["pointer"] = action == PointerAction::down ? "down" : action == PointerAction::up ? "up" : "move";
    if (event.hasPosition) {
      line["x"] = event.position.x;
      line["y"] = event.position.y;
    }
  }
  WriteLine(line.dump());
}

void SessionRecorder::End(int lastFrame) {
  // Later calls do nothing, so the file gets one end line at most.
  if (!file || ended) return;
  ended = true;
  WriteLine(EndLine(lastFrame));
  std::fflush(file);
}

std::optional<std::string> SessionRecorder::SoFar(int lastFrame, std::string* error) {
  if (!file) {
    if (error) *error = "nothing is being recorded";
    return std::nullopt;
  }
  // Lines still in the stream's buffer would be absent from the text read back through the path.
  std::fflush(file);
  std::string why;
  auto text = JsonFile::ReadText(path, maxRecordingBytes, why);
  if (!text) {
    if (error) *error = "cannot read the recording back from " + path + " (" + why + ")";
    return std::nullopt;
  }
  // The end line goes into the returned copy only, so the caller gets a complete recording while
  // the file stays open for more frames.
  if (!ended) text->append(EndLine(lastFrame)).push_back('\n');
  return text;
}
