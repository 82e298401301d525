// What a second game on a data folder and a quit signal do to the running game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/TestFiles.h"
#include "tests/support/TextFile.h"

// POSIX leaves this declaration to the program; posix_spawn below passes it on as the child's
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A long headless game on `data`, its output in `log`; returns once it holds the folder.
pid_t StartGame(const fs::path& data, const fs::path& log) {
  // Named strings, because argv and the file actions take pointers into them that must stay valid
  // until posix_spawn has returned.
  const std::string bin = PELMORA_BIN_DIR "/pelmora", dataDir = data.string(), logPath = log.string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they are added: stdout is opened on the log first, then stderr
  // becomes a copy of it, so both write to one file at one shared position.
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  const char* argv[] = {bin.c_str(), "--headless", "--verbose", "--autopilot", "--seconds", "100000",
                        "--data-dir", dataDir.c_str(), nullptr};
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, bin.c_str(), &files, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&files);
  // The lock file must hold this child's own pid and a newline. Comparing the whole text keeps a
  // lock left by an earlier game on the same folder from passing for this one. The wait gives up
  // after 500 tries of 10 ms, about 5 s.
  const std::string expected = std::to_string(pid) + "\n";
  for (int i = 0; i < 500 && ReadTextFile(data / "Pelmora.lock") != expected; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadTextFile(data / "Pelmora.lock"), expected) << "the game never took its folder";
  return pid;
}

// Waits for the child to end and reaps it. A child killed by a signal gives -1, so an expected 128
// + signal means that the game caught the signal and exited by itself.
int ExitCode(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataFolder, ASecondGameIsRefusedBeforeItTouchesTheFolder) {
  const fs::path dir = test_files::FreshDir("data-folder");
  const pid_t first = StartGame(dir / "data", dir / "first.txt");
  const std::string command = "timeout 60 " PELMORA_BIN_DIR "/pelmora --headless --verbose --seconds 5 --data-dir '" +
                              (dir / "data").string() + "' > '" + (dir / "out.txt").string() + "' 2> '" +
                              (dir / "err.txt").string() + "'";
  const int status = std::system(command.c_str());
  ::kill(first, SIGKILL);
  // The code is of no interest after SIGKILL, but the wait is needed: the later start on this
  // folder must not meet a first game that is still going down.
  ExitCode(first);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  const std::string errors = ReadTextFile(dir / "err.txt");
  EXPECT_NE(errors.find("data folder " + (dir / "data").string()), std::string::npos) << errors;
  EXPECT_NE(errors.find("process " + std::to_string(first)), std::string::npos) << errors;
  // Even with --verbose nothing may reach stdout, so the refusal has to come before the first log
  // line.
  EXPECT_EQ(ReadTextFile(dir / "out.txt"), "") << "the second game read or logged something";

  const std::string again = "timeout 60 " PELMORA_BIN_DIR "/pelmora --headless --frames 2 --data-dir '" + (dir / "data").string() + "'";
  EXPECT_EQ(std::system(again.c_str()), 0) << "a killed game's folder is free again";
  fs::remove_all(dir);
}

TEST(DataFolder, QuitSignalsSaveAndExitWithTheSignalsCode) {
  const fs::path dir = test_files::FreshDir("quit-signals");
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const fs::path log = dir / ("log-" + std::to_string(signal) + ".txt");
    const pid_t game = StartGame(dir / "data", log);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(game, signal);
    // For example SIGTERM is 15, so the code is 143.
    EXPECT_EQ(ExitCode(game), 128 + signal) << signal;
    const std::string text = ReadTextFile(log);
    // Searching from the end picks the last save in the log, whatever saves came before it.
    const size_t lastSaving = text.rfind("Saving /Pelmora.dat"), lastSaved = text.rfind("Saved /Pelmora.dat");
    ASSERT_NE(lastSaving, std::string::npos) << text;
    EXPECT_GT(lastSaved, lastSaving) << "the quit save completed";
    // The inner search finds the end of the "Saved" line, the outer one looks for another line end
    // after it; finding none means no complete line follows.
    EXPECT_EQ(text.find('\n', text.find('\n', lastSaved) + 1), std::string::npos) << "the quit save is the last act";
    // A file name with ".tmp-" in it would be a half-done write that the quit left behind.
    for (const auto& entry : fs::directory_iterator(dir / "data"))
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
  fs::remove_all(dir);
}

}  // namespace
