// The save tool (app/pelmora-save), run as a program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/game/state/SaveSamples.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

class SaveTool : public ::testing::Test {
 protected:
  fs::path dir;
  std::string tool = std::string(PELMORA_BIN_DIR) + "/pelmora-save";

  void SetUp() override {
    if (!fs::exists(tool)) GTEST_SKIP() << "pelmora-save is not built";
    dir = test_files::FreshDir("save-tool");
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Exit code of the tool with `args`; stdout and stderr go to files in the directory.
  int Run(const std::string& args) {
    const std::string command = "'" + tool + "' " + args + " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Text(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(SaveTool, DumpThenWriteGivesTheSerializersBytes) {
  for (const char* sample : {"serializer_playerdata_fresh.bin", "serializer_playerdata_populated.bin"}) {
    ASSERT_EQ(Run("dump '" + save_samples::Path(sample) + "'"), 0) << Text("err");
    fs::copy_file(dir / "out", dir / "in.json", fs::copy_options::overwrite_existing);
    ASSERT_EQ(Run("write '" + (dir / "in.json").string() + "' '" + (dir / "back.bin").string() + "'"), 0) << Text("err");
    std::ifstream back(dir / "back.bin", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(back), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(bytes == save_samples::Bytes(sample)) << sample;
  }
}

TEST_F(SaveTool, DumpListsMembersInRecordOrder) {
  ASSERT_EQ(Run("dump '" + save_samples::Path("serializer_playerdata_populated.bin") + "'"), 0);
  const std::string json = Text("out");
  EXPECT_LT(json.find("\"lvl_workerPower\""), json.find("\"lvl_workerHouseMax\""));
  EXPECT_NE(json.find("\"collectdCorns\": {\n    \"0\": 15,\n    \"3\": 7\n  }"), std::string::npos) << json;
  EXPECT_NE(json.find("\"lastSaveDate\": \"2024-05-06T07:08:09.1230000\""), std::string::npos);
}

TEST_F(SaveTool, CheckSaysWhyAFileIsUnreadable) {
  EXPECT_EQ(Run("check '" + save_samples::Path("serializer_playerdata_cleared.bin") + "'"), 0);
  EXPECT_EQ(Run("check '" + save_samples::Path("tvarney_game_data.dat") + "'"), 1);
  EXPECT_NE(Text("err").find("byte "), std::string::npos) << Text("err");
  EXPECT_EQ(Run("check '" + (dir / "none.dat").string() + "'"), 1);
}

TEST_F(SaveTool, BadUsageExitsWithTwo) {
  EXPECT_EQ(Run(""), 2);
  EXPECT_NE(Text("err").find("usage:"), std::string::npos);
  EXPECT_EQ(Run("dump"), 2);
  EXPECT_EQ(Run("frobnicate x"), 2);
  EXPECT_EQ(Run("write onlyone"), 2);
}

TEST_F(SaveTool, WriteRefusesJsonThatIsNotARecord) {
  std::ofstream(dir / "bad.json") << "{\"world\": 1}";
  EXPECT_EQ(Run("write '" + (dir / "bad.json").string() + "' '" + (dir / "x.bin").string() + "'"), 1);
  EXPECT_NE(Text("err").find("member \"unlockWorld\" is missing"), std::string::npos) << Text("err");
  EXPECT_FALSE(fs::exists(dir / "x.bin"));
}

}  // namespace
