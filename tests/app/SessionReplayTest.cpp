/*
 * Checks that a recorded session can be played again and that the recording file keeps its rules.
 * The first test works from outside: it runs the game with a recording and a state dump, replays
 * the recording and compares the two dumps. The next two drive SessionRecorder directly, frame by
 * frame, and read the result back with SessionRecording::Read. The last, a parameterized one,
 * gives the game damaged recordings and looks for the reason on stderr.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/frame/SessionRecording.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;

// Returns the exit code, or -1 if the shell did not exit normally. Each run overwrites stderr.txt,
// so the text must be taken through `errors` before the next run in the same folder.
int Pelmora(const fs::path& dir, const std::string& flags, std::string* errors = nullptr) {
  const fs::path err = dir / "stderr.txt";
  const std::string command =
      "timeout 120 " PELMORA_BIN_DIR "/pelmora " + flags + " > /dev/null 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  if (errors) *errors = ReadTextFile(err);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before a game is started on it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// A scripted session on a fresh folder, then an autopilot session that resumes from what the
// first one saved (so the second recording carries saves in its header): each replays,
// headless and without the folder, to the very dump the session ended with.
TEST(SessionReplay, ARecordedSessionReplaysToTheSameDump) {
  const fs::path dir = test_files::FreshDir("session-replay");
  const std::string data = "--data-dir '" + (dir / "data").string() + "' ";
  WriteText(dir / "walk.jsonl",
            "{\"frame\": 5, \"pointer\": \"down\", \"x\": 270, \"y\": 300}\n"
            "{\"frame\": 6, \"pointer\": \"move\", \"x\": 270, \"y\": 420}\n"
            "{\"frame\": 300, \"pointer\": \"up\"}\n"
            "{\"frame\": 320, \"key\": \"M\"}\n"
            "{\"frame\": 330, \"pointer\": \"down\", \"x\": 270, \"y\": 300}\n"
            "{\"frame\": 331, \"pointer\": \"move\", \"x\": 120, \"y\": 300}\n"
            "{\"frame\": 500, \"pointer\": \"up\"}\n");
  struct Run {
    const char* name;
    std::string flags;
  };
  // The order matters: both runs share one data folder, and the checks on autopilot.rec below
  // count on the scripted run having saved there first.
  const Run runs[] = {{"scripted", "--seconds 12 --seed 5 --input '" + (dir / "walk.jsonl").string() + "'"},
                      {"autopilot", "--seconds 30 --seed 9 --autopilot"}};
  for (const Run& run : runs) {
    const fs::path recording = dir / (std::string(run.name) + ".rec");
    const fs::path played = dir / (std::string(run.name) + "-played.json");
    const fs::path replayed = dir / (std::string(run.name) + "-replayed.json");
    std::string errors;
    ASSERT_EQ(Pelmora(dir, "--headless " + data + run.flags + " --record '" + recording.string() + "' --dump-state '" +
                               played.string() + "'", &errors), 0) << run.name << ": " << errors;
    ASSERT_EQ(Pelmora(dir, "--replay '" + recording.string() + "' --dump-state '" + replayed.string() + "'", &errors), 0)
        << run.name << ": " << errors;
    const std::string a = ReadTextFile(played), b = ReadTextFile(replayed);
    // Two empty dumps would be equal as well, so the size shows first that there is something to
    // compare.
    ASSERT_GT(a.size(), 1000u) << run.name;
    // Compared as a bool, so a failure prints the run's name and not two whole dumps.
    EXPECT_TRUE(a == b) << run.name << ": the replay's dump differs from the session's";
  }
  SessionRecording second;
  // Read gives back an empty optional on success and otherwise a value, so nullopt is the good
  // case here and below.
  ASSERT_EQ(SessionRecording::Read((dir / "autopilot.rec").string(), second), std::nullopt);
  EXPECT_TRUE(second.header.files.count("Pelmora.dat")) << "the first session's save starts the second";
  EXPECT_TRUE(second.events.empty()) << "the autopilot's own input is made again, not recorded";
  // 30 seconds at 60 frames a second.
  EXPECT_EQ(second.lastFrame, 1800);
  fs::remove_all(dir);
}

// Only what the snapshot took in is written, so the file always reads back as a script.
TEST(SessionReplay, TheRecorderWritesWhatTheInputActedOn) {
  const fs::path dir = test_files::FreshDir("session-recorder");
  const std::string path = (dir / "r.rec").string();
  {
    SessionRecorder recorder;
    ASSERT_TRUE(recorder.Open(path, SessionHeader{}, nullptr));
    recorder.BeginFrame(1, 0.02f, {540, 960});
    recorder.Input(1, InputEvent::Pointer(PointerAction::down, {10, 20}));
    recorder.BeginFrame(2, 0.02f, {540, 960});
    recorder.Input(2, InputEvent::Pointer(PointerAction::down, {30, 40}));  // held: a move
    recorder.Input(2, InputEvent::Key("M", true));
    recorder.Input(2, InputEvent::Key("M", false));
    // The first frame with a new length and a new size; frames 1 and 2 have the same of both.
    recorder.BeginFrame(3, 0.05f, {600, 800});
    recorder.Input(3, InputEvent::Pointer(PointerAction::up));
    recorder.Input(3, InputEvent::Pointer(PointerAction::up));  // not held: nothing happened
    recorder.End(4);
  }
  SessionRecording read;
  ASSERT_EQ(SessionRecording::Read(path, read), std::nullopt);
  // Six inputs went in and four are kept: the press, the second press as a move, the M key going
  // down, and the first release. The key's release and the second pointer release leave no event.
  ASSERT_EQ(read.events.size(), 4u);
  EXPECT_EQ(read.events[1].event.action, PointerAction::move);
  EXPECT_EQ(read.events[1].event.position, glm::vec2(30, 40));
  EXPECT_EQ(read.events[2].event.key, "M");
  EXPECT_EQ(read.events[3].event.action, PointerAction::up);
  EXPECT_EQ(read.lastFrame, 4);
  EXPECT_FLOAT_EQ(read.SecondsOf(2), 0.02f);
  // Frame 4 was never begun, so it takes the last length given, the 0.05 of frame 3.
  EXPECT_FLOAT_EQ(read.SecondsOf(4), 0.05f);
  EXPECT_EQ(read.SizeAt(3), glm::ivec2(600, 800));
  // A size is reported only for a frame where it changed; frame 2 has the same 540 x 960 as frame
  // 1.
  EXPECT_EQ(read.SizeAt(2), std::nullopt);
  fs::remove_all(dir);
}

// The web page hands the player a copy while the session goes on: the copy holds every line so
// far, this frame's too, and ends where the session stood; the recording itself goes on.
TEST(SessionReplay, ACopyTakenWhileRecordingEndsWhereTheSessionStood) {
  const fs::path dir = test_files::FreshDir("session-copy");
  const std::string path = (dir / "r.rec").string(), copyPath = (dir / "copy.rec").string();
  SessionRecorder recorder;
  ASSERT_TRUE(recorder.Open(path, SessionHeader{}, nullptr));
  recorder.BeginFrame(1, 0.02f, {540, 960});
  recorder.Input(1, InputEvent::Pointer(PointerAction::down, {10, 20}));
  recorder.BeginFrame(2, 0.03f, {540, 960});
  recorder.Input(2, InputEvent::Key("M", true));  // not yet flushed by a next frame
  // The copy is asked to end at frame 5 although the last frame begun is 2, so the frames between
  // carry no lines of their own.
  const auto copy = recorder.SoFar(5, nullptr);
  ASSERT_TRUE(copy);
  WriteText(copyPath, *copy);
  recorder.BeginFrame(6, 0.04f, {540, 960});
  recorder.Input(6, InputEvent::Pointer(PointerAction::up));
  recorder.End(7);
  // The 9 has no effect any more: the text must equal the file, whose last frame stays 7.
  const auto ended = recorder.SoFar(9, nullptr);  // after the end: the file as it stands

  SessionRecording read, whole;
  ASSERT_EQ(SessionRecording::Read(copyPath, read), std::nullopt);
  ASSERT_EQ(read.events.size(), 2u);
  EXPECT_EQ(read.events[1].event.key, "M");
  EXPECT_EQ(read.lastFrame, 5);
  // Frames 3 to 5 keep the 0.03 set at frame 2; the 0.04 of frame 6 came after the copy.
  EXPECT_FLOAT_EQ(read.SecondsOf(5), 0.03f);
  ASSERT_EQ(SessionRecording::Read(path, whole), std::nullopt);
  // The press, the key and the release of frame 6, which the copy does not have.
  EXPECT_EQ(whole.events.size(), 3u);
  EXPECT_EQ(whole.lastFrame, 7) << "the copy's end is not the recording's";
  ASSERT_TRUE(ended);
  EXPECT_EQ(*ended, ReadTextFile(path));
  fs::remove_all(dir);
}

// One damaged recording and the words its refusal must contain.
struct BrokenRecording {
  std::string text;
  const char* message;  // a part of what the game says
};

class BrokenRecordingTest : public ::testing::TestWithParam<BrokenRecording> {};

// Exit 2 is the refusal itself; a replay that hung would come back with the 124 of timeout
// instead.
TEST_P(BrokenRecordingTest, IsRefusedNamingTheLine) {
  const fs::path dir = test_files::FreshDir("session-broken");
  WriteText(dir / "bad.rec", GetParam().text);
  std::string errors;
  EXPECT_EQ(Pelmora(dir, "--replay '" + (dir / "bad.rec").string() + "'", &errors), 2);
  EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
  fs::remove_all(dir);
}

const std::string header = R"({"recording": 1, "seed": "3", "size": [540, 960], "autopilot": false, "date": 0})"
                           "\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRecordingTest,
    ::testing::Values(
        BrokenRecording{"", "the recording is empty"},
        BrokenRecording{"{\"frame\": 1, \"key\": \"M\"}\n", "bad.rec:1: the first line is not a recording's header"},
        BrokenRecording{R"({"recording": 1, "seed": "-3", "size": [540, 960], "autopilot": false, "date": 0})", "bad.rec:1: \"seed\""},
        BrokenRecording{R"({"recording": 1, "seed": "3", "size": [0, 960], "autopilot": false, "date": 0})", "bad.rec:1: \"size\""},
        BrokenRecording{R"({"recording": 1, "seed": "3", "size": [540, 960], "autopilot": false, "date": 0, "files": {"Pelmora.dat": "zz"}})",
                        "file \"Pelmora.dat\" is not hex bytes"},
        BrokenRecording{header + "{\"frame\": 9, \"seconds\": 0.02}\n{\"frame\": 3, \"seconds\": 0.02}\n",
                        "bad.rec:3: frames must not go backwards"},
        BrokenRecording{header + "{\"frame\": 2, \"seconds\": -1}\n", "bad.rec:2: \"seconds\""},
        BrokenRecording{header + "{\"frame\": 2, \"seconds\": 0.02}\n{\"frame\": 4, \"pointer\": \"up\"}\n",
                        "bad.rec:3: pointer \"up\" without a press"}));

}  // namespace
