/*
 * Runs the built game as a separate process with scripted input and judges it by what it leaves on
 * disk: the JSON state dump and the save file. Play writes the script, runs the command and parses
 * the dump, and the tests compare values in the result. Script, dump, log and save data share one
 * folder per test, which TearDown removes.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game headless for 10 s of game time with a script of input, and reads back
// its state dump. The start-up scene hands over to the game scene after 2 s (frame 120).
class HeadlessRunTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    dir = test_files::FreshDir("run");
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  static int Run(const std::string& command) {
    const int status = std::system(command.c_str());
    // A process ended by a signal has no exit code; -1 keeps it from being taken for the 0 of a
    // good run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  nlohmann::json Play(const std::string& script, const std::string& name) {
    const fs::path input = dir / (name + ".input");
    const fs::path dump = dir / (name + ".json");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game starts.
    std::ofstream(input) << script;
    const std::string command = std::string(PELMORA_BIN_DIR) + "/pelmora --headless --seconds 10 --input " +
                                input.string() + " --dump-state " + dump.string() + " --data-dir " +
                                (dir / "data").string() + " > " + (dir / (name + ".log")).string() + " 2>&1";
    EXPECT_EQ(Run(command), 0) << command;
    std::ifstream in(dump);
    // With exceptions off, a missing or broken dump gives a discarded value, which contains no
    // keys.
    return nlohmann::json::parse(in, nullptr, false);
  }

  static float PlayerZ(const nlohmann::json& dump) {
    EXPECT_TRUE(dump.contains("player")) << "the dump has the player's position";
    return dump.value("player", nlohmann::json::object()).value("position", nlohmann::json::array({0, 0, 0}))[2];
  }
};

TEST_F(HeadlessRunTest, ADragUpTheScreenWalksThePlayerAlongWorldZ) {
  // A run without input gives the baseline, so the check does not depend on where the player
  // starts.
  const float still = PlayerZ(Play("", "still"));
  // Input starts at frame 200, well after the hand-over to the game scene at frame 120. The
  // pointer moves 120 units in y, from 300 to 420, and is then held until frame 400, which gives
  // the player time to walk.
  const float walked = PlayerZ(Play(R"({"frame": 200, "pointer": "down", "x": 270, "y": 300}
{"frame": 202, "pointer": "move", "x": 270, "y": 340}
{"frame": 204, "pointer": "move", "x": 270, "y": 420}
{"frame": 400, "pointer": "up"}
)", "walk"));
  EXPECT_GT(walked - still, 10.0f);
}

TEST_F(HeadlessRunTest, ThreeMPressesEndWithMoney3001InTheDumpAndTheSaveFile) {
  const nlohmann::json dump = Play(R"({"frame": 200, "key": "M"}
{"frame": 210, "key": "M"}
{"frame": 220, "key": "M"}
)", "money");
  EXPECT_EQ(dump.value("money", 0), 3001);

  const fs::path saved = dir / "saved.json";
  // A second program decodes the save, so this checks the file itself and not just the game's
  // memory. It has to succeed before its output can be parsed.
  ASSERT_EQ(Run(std::string(PELMORA_BIN_DIR) + "/pelmora-save dump " + (dir / "data" / "Pelmora.dat").string() +
                " > " + saved.string()),
            0);
  std::ifstream in(saved);
  const nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
  EXPECT_EQ(record.value("money", 0), 3001);
}

}  // namespace
