// The `--input` script parser on any text: it returns all events or none, with a message
// "SOURCE:LINE: what" for the first bad line; the events it returns keep their promises
// (frames from 1 on that never go backwards, presses before releases, finite positions).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/input/InputScript.h"

namespace {
volatile size_t observed = 0;  // keeps the results live, so nothing is optimised away

void CheckEvents(const std::vector<ScriptedInput>& events) {
  int lastFrame = 1;
  bool held = false;
  for (const ScriptedInput& e : events) {
    if (e.frame < lastFrame || e.line < 1) std::abort();
    lastFrame = e.frame;
    if (e.event.hasPosition && !(std::isfinite(e.event.position.x) && std::isfinite(e.event.position.y))) std::abort();
    if (e.event.kind != InputEvent::Kind::pointer) continue;
    if (e.event.action == PointerAction::down && held) std::abort();
    if (e.event.action == PointerAction::up && !held) std::abort();
    if (e.event.action == PointerAction::down) held = true;
    if (e.event.action == PointerAction::up) held = false;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ScriptedInput> events;
  const auto error = InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", events);
  if (error) {
    if (error->rfind("fuzz:", 0) != 0 || !events.empty()) std::abort();
    observed = observed + error->size();
    return 0;
  }
  CheckEvents(events);
  observed = observed + events.size();
  return 0;
}
