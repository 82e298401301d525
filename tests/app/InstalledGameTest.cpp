#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestFiles.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;

// Returns the exit code, or -1 when the command did not end by itself, so a crash cannot pass for
// 0.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game as `cmake --install` lays it out, started from an unrelated working folder: it
// must find the installed content beside itself and save where it is told.
TEST(InstalledGame, RunsHeadlessFromAnotherFolderWithItsInstalledContentAndSaves) {
  const fs::path dir = test_files::FreshDir("installed");
  const fs::path prefix = dir / "prefix";
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  ASSERT_EQ(Shell("cmake --install '" PELMORA_BUILD_DIR "' --prefix '" + prefix.string() + "' > '" +
                (dir / "install.log").string() + "' 2>&1"), 0) << ReadTextFile(dir / "install.log");
  ASSERT_TRUE(fs::is_regular_file(prefix / "bin" / "pelmora"));
  ASSERT_TRUE(fs::is_regular_file(prefix / "share" / "pelmora" / "scenes" / "build.json"));

  const std::string command = "cd '" + elsewhere.string() + "' && '" + (prefix / "bin" / "pelmora").string() +
                              "' --headless --seconds 5 --verbose --data-dir saves > run.log 2>&1";
  EXPECT_EQ(Shell(command), 0) << ReadTextFile(elsewhere / "run.log");
  EXPECT_TRUE(fs::is_regular_file(elsewhere / "saves" / "Pelmora.dat"));
  const std::string log = ReadTextFile(elsewhere / "run.log");
  EXPECT_NE(log.find("Content: " + (prefix / "share" / "pelmora").lexically_normal().string()), std::string::npos) << log;

  // The localization table is content like the scenes: broken or missing, the game says so and stops.
  const fs::path table = prefix / "share" / "pelmora" / "localization" / "en.json";
  for (const char* broken : std::initializer_list<const char*>{R"({"Hello": 1})", "{\"Hello\": \"Hi\",", nullptr}) {
    if (broken) std::ofstream(table) << broken;
    else fs::remove(table);
    EXPECT_EQ(Shell(command), 1) << (broken ? broken : "missing") << "\n" << ReadTextFile(elsewhere / "run.log");
    EXPECT_NE(ReadTextFile(elsewhere / "run.log").find("pelmora: " + table.string()), std::string::npos)
        << ReadTextFile(elsewhere / "run.log");
  }
  fs::remove_all(dir);
}

}  // namespace
