#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/frame/SessionRecording.h"

class Engine;
struct Options;

// Recording a session as it is played (--record) and playing one again (--replay). Both date
// the game's saves from the recording's start plus game time, so a replay's saves, and its
// state dump, come out as the recording's did.
namespace Session {

// Starts the recording before the game reads its data folder: the folder's saves go into the
// header. Call once the storage is in place; the returned recorder must outlive the run.
// Null with the reason in `error` when the file cannot be written.
std::unique_ptr<SessionRecorder> StartRecording(const Options& options, std::string& error);
void ListenToInput(SessionRecorder& recorder);  // once the engine exists

// Reads a recording and makes `options` and the process what it was: seed, screen, autopilot,
// the data folder's files in memory. The message names the file and the line on failure.
std::optional<std::string> PrepareReplay(Options& options, SessionRecording& recording);
void QueueReplayInput(SessionRecording& recording);  // once the engine exists
int RunReplay(Engine& engine, const SessionRecording& recording);  // the exit code

}  // namespace Session
