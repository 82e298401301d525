/*
 * Makes a session repeatable by saving what it depends on and putting that back later. Recording
 * stores the options, the start date and the readable saves in a header, then taps the input;
 * replaying sets the options from that header, installs the saves as in-memory storage and drives
 * the engine with the recorded frame lengths. Both replace the process-wide DateTime clock with
 * one that follows game time from the stored start. Storage and clock must be in place before the
 * game loads, and the input hooks need an existing InputSystem.
 */
#include "app/pelmora/Session.h"

#include "app/pelmora/Options.h"
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/frame/FrameDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/nrbf/DateTime.h"
#include "engine/platform/MemoryStorage.h"
#include "engine/platform/StorageService.h"

namespace {

constexpr size_t maxRecordedFileBytes = 4u << 20;

int64_t startTicks = 0;

nrbf::DateTime SessionClock() {
  nrbf::DateTime date;
  // Half a second into the game gives startTicks plus half of ticksPerSecond; the cast drops any
  // part of a tick.
  date.ticks = startTicks + static_cast<int64_t>(Time::timeAsDouble * nrbf::DateTime::ticksPerSecond);
  date.kind = nrbf::DateTime::Kind::local;
  return date;
}

void UseSessionClock(int64_t ticks) {
  startTicks = ticks;
  nrbf::DateTime::clock = &SessionClock;
}

// What the game reads back at start: not its own logs, pictures or lock.
bool IsRecorded(const std::string& name) {
  // Compares endings: "Pelmora.dat" is kept, while "x.jsonl.prev" needs its own entry because it
  // does not end in ".jsonl".
  for (const char* skipped : {".jsonl", ".png", ".lock", ".jsonl.prev"})
    if (name.size() >= std::strlen(skipped) && name.ends_with(skipped)) return false;
  return true;
}

}  // namespace

namespace Session {

std::unique_ptr<SessionRecorder> StartRecording(const Options& options, std::string& error) {
  SessionHeader header;
  header.seed = options.seed;
  header.size = {options.width, options.height};
  header.autopilot = options.autopilot;
  // Read once, before the session clock takes over, and used for both the header and the clock, so
  // the replay starts from the same tick.
  header.dateTicks = nrbf::DateTime::Now().ticks;
  StorageService& storage = StorageService::Get();
  for (const std::string& name : storage.List()) {
    if (!IsRecorded(name)) continue;
    // A file that cannot be read is left out of the recording without a message.
    if (auto bytes = storage.Read(name, maxRecordedFileBytes)) header.files[name] = std::move(*bytes);
  }
  auto recorder = std::make_unique<SessionRecorder>();
  if (!recorder->Open(options.record, header, &error)) return nullptr;
  UseSessionClock(header.dateTicks);
  return recorder;
}

void ListenToInput(SessionRecorder& recorder) {
  // Without an InputSystem this does nothing, and the recording would hold no input.
  if (InputSystem* input = InputSystem::Get())
    input->SetTap([&recorder](const InputEvent& event) { recorder.Input(Time::frameCount, event); });
}

std::optional<std::string> PrepareReplay(Options& options, SessionRecording& recording) {
  if (auto error = SessionRecording::Read(options.replay, recording)) return error;
  const SessionHeader& header = recording.header;
  options.headless = true;
  options.seed = header.seed;
  options.width = header.size.x;
  options.height = header.size.y;
  options.autopilot = header.autopilot;
  // The replayed game saves into this memory, so the player's own folder is not written.
  auto storage = std::make_unique<MemoryStorage>();
  for (const auto& [name, bytes] : header.files)
    if (!storage->Write(name, bytes)) return options.replay + ": file \"" + name + "\" cannot be restored";
  StorageService::Install(std::move(storage));
  UseSessionClock(header.dateTicks);
  return std::nullopt;
}

void QueueReplayInput(SessionRecording& recording) {
  // Moves the events out, so a recording can be queued once; RunReplay needs only its sizes, frame
  // lengths and last frame.
  if (InputSystem* input = InputSystem::Get()) input->AddScript(std::move(recording.events));
}

int RunReplay(Engine& engine, const SessionRecording& recording) {
  FrameDriver::Settings settings;
  settings.frameLimit = recording.lastFrame;
  FrameDriver driver(engine, settings);
  while (driver.Running()) {
    // Recorded frames count from 1: before the first tick FramesRun() is 0.
    const int frame = driver.FramesRun() + 1;
    // Set before the tick so the frame runs at its recorded size; with no entry, the earlier size
    // stays.
    if (auto size = recording.SizeAt(frame)) {
      Screen::width = size->x;
      Screen::height = size->y;
    }
    driver.Tick(recording.SecondsOf(frame));
  }
  return driver.Finish();
}

}  // namespace Session
