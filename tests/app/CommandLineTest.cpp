/*
 * Runs the built game through the shell with one set of flags at a time and checks how it takes
 * them. Pelmora builds the command and hands back the exit code with the text of stderr; one test
 * feeds it flags the game must refuse, the other the smallest and largest values it must accept.
 * Both work in a fresh folder that they remove at the end.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestFiles.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int code;
  std::string errors;
};

// The flags go into the command unquoted, so the shell splits them and '' reaches the game as an
// empty argument. A run that hangs is ended by timeout, whose own code 124 fails both tests.
GameRun Pelmora(const fs::path& dir, const std::string& flags) {
  const fs::path err = dir / "stderr.txt";
  const std::string command = "timeout 60 " PELMORA_BIN_DIR "/pelmora --headless --data-dir '" + (dir / "data").string() +
                              "' " + flags + " > /dev/null 2> '" + err.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadTextFile(err)};
}

// Values that cannot be a frame count or a seed stop the game with the reason and the
// usage, exit 2, before anything runs; none of them may run for ever or for no frames.
TEST(CommandLine, RefusesLimitsAndSeedsOutOfRangeWithTheUsage) {
  const fs::path dir = test_files::FreshDir("command-line");
  for (const char* flags : {"--seconds nan", "--seconds inf", "--seconds -1", "--seconds 1e300", "--seconds 40000000",
                            "--seconds 0x10", "--frames -1", "--frames 99999999999", "--frames 1.5", "--seed -1",
                            "--seed 18446744073709551616", "--seed 99999999999999999999999", "--seed 0x10",
                            "--seed ''", "--seed 12abc", "--frames 0x10", "--frames +5", "--frames ' 5'",
                            "--screenshot s.png", "--dump-state ''", "--data-dir ''"}) {
    const GameRun run = Pelmora(dir, flags);
    EXPECT_EQ(run.code, 2) << flags << "\n" << run.errors;
    EXPECT_NE(run.errors.find("Usage"), std::string::npos) << flags << "\n" << run.errors;
    // Cuts the flags at the first space, so "--seconds nan" looks for "--seconds".
    EXPECT_NE(run.errors.find(std::string(flags).substr(0, std::string(flags).find(' '))), std::string::npos)
        << "the reason names the flag: " << run.errors;
  }
  fs::remove_all(dir);
}

TEST(CommandLine, AcceptsTheEndsOfTheRanges) {
  const fs::path dir = test_files::FreshDir("command-line-ok");
  // 18446744073709551615 is 2^64 - 1, one below the seed refused above.
  for (const char* flags : {"--seconds 0", "--seconds 0.05", "--frames 0 --seed 0", "--frames 2 --seed 18446744073709551615"}) {
    const GameRun run = Pelmora(dir, flags);
    EXPECT_EQ(run.code, 0) << flags << "\n" << run.errors;
  }
  fs::remove_all(dir);
}

}  // namespace
