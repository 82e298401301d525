// The save tool (app/pelmora-save), run as a program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "tests/game/state/SaveSamples.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own directory and runs the tool through the shell. Each Run overwrites the
// files out and err, so a test has to read them before it calls Run again, directly or through
// Write or RecordJson.
class SaveTool : public ::testing::Test {
 protected:
  fs::path dir;
  std::string tool = std::string(PELMORA_BIN_DIR) + "/pelmora-save";

  void SetUp() override {
    // A skip leaves SetUp at once with dir still empty, and TearDown runs all the same, hence its
    // check before removing anything.
    if (!fs::exists(tool)) GTEST_SKIP() << "pelmora-save is not built";
    dir = test_files::FreshDir("save-tool");
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Exit code of the tool with `args`; stdout and stderr go to files in the directory.
  int Run(const std::string& args) {
    // Only the tool and the two output paths are quoted here; args reaches the shell as given, so
    // callers quote their own paths.
    const std::string command = "'" + tool + "' " + args + " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    // The value -1 stands for a command that did not exit normally and matches none of the codes
    // 0, 1 and 2 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The JSON of a fresh record with `buildings` keys "B<n>" for n = count - 1 down to 0.
  std::string RecordJson(int buildings) {
    EXPECT_EQ(Run("dump '" + save_samples::Path("serializer_playerdata_fresh.bin") + "'"), 0) << Text("err");
    auto record = nlohmann::ordered_json::parse(Text("out"));
    // Puts in a null that the text replacement below can find; the key keeps its place in the
    // record.
    record["buildings"] = nullptr;
    std::string keys;  // written out by hand: an ordered_json object inserts in linear time
    for (int n = buildings - 1; n >= 0; --n) keys += (keys.empty() ? "\"B" : ", \"B") + std::to_string(n) + "\": " + std::to_string(n);
    // The indented form puts a space after each colon, which the search text relies on; that text
    // is 17 characters long. With three buildings the null becomes {"B2": 2, "B1": 1, "B0": 0}.
    std::string json = record.dump(1);
    return json.replace(json.find("\"buildings\": null"), 17, "\"buildings\": {" + keys + "}");
  }
  int Write(const std::string& json) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool opens it.
    std::ofstream(dir / "in.json") << json;
    return Run("write '" + (dir / "in.json").string() + "' '" + (dir / "out.bin").string() + "'");
  }
  std::string Text(const std::string& name) const {
    // Binary mode keeps the bytes as they are, so this also serves to compare saves. A missing
    // file gives an empty string.
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(SaveTool, DumpThenWriteGivesTheSerializersBytes) {
  for (const char* sample : {"serializer_playerdata_fresh.bin", "serializer_playerdata_populated.bin"}) {
    ASSERT_EQ(Run("dump '" + save_samples::Path(sample) + "'"), 0) << Text("err");
    // The dump is copied because the next Run truncates out as it starts, before the tool could
    // read it.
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
  // Sorted names would put lvl_workerHouseMax first, so this pair tells record order from
  // alphabetical order.
  EXPECT_LT(json.find("\"lvl_workerPower\""), json.find("\"lvl_workerHouseMax\""));
  EXPECT_NE(json.find("\"collectdCorns\": {\n    \"0\": 15,\n    \"3\": 7\n  }"), std::string::npos) << json;
  // The fraction has seven digits, one tick of 100 ns being the last.
  EXPECT_NE(json.find("\"lastSaveDate\": \"2024-05-06T07:08:09.1230000\""), std::string::npos);
}

TEST_F(SaveTool, CheckSaysWhyAFileIsUnreadable) {
  EXPECT_EQ(Run("check '" + save_samples::Path("serializer_playerdata_cleared.bin") + "'"), 0);
  EXPECT_EQ(Run("check '" + save_samples::Path("tvarney_game_data.dat") + "'"), 1);
  // Looks at err before the next Run replaces it; a damaged file has to be reported with a byte
  // position.
  EXPECT_NE(Text("err").find("byte "), std::string::npos) << Text("err");
  EXPECT_EQ(Run("check '" + (dir / "none.dat").string() + "'"), 1);
}

// Opening a FIFO for reading would wait for a writer; `timeout` turns a hang into a failure.
TEST_F(SaveTool, CheckAndDumpRefuseAFifoAtOnce) {
  ASSERT_EQ(::mkfifo((dir / "Pelmora.dat").c_str(), 0600), 0);
  for (const char* verb : {"check", "dump"}) {
    // Built by hand because Run puts the tool first and leaves no room for timeout in front. On
    // expiry timeout exits with 124, which the check for 1 tells apart from a refusal.
    const std::string command = "timeout 20 '" + tool + "' " + verb + " '" + (dir / "Pelmora.dat").string() +
                                "' >/dev/null 2>'" + (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << verb << " exited with " << status;
    EXPECT_NE(Text("err").find("not a regular file"), std::string::npos) << verb << ": " << Text("err");
  }
}

// Code 2 is for a wrong command line: no verb, a verb without its file, an unknown verb, or write
// without its second path. Files that cannot be handled give 1.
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
  // The members are checked in record order, so the one after world is the first to be reported.
  EXPECT_NE(Text("err").find("member \"unlockWorld\" is missing"), std::string::npos) << Text("err");
  EXPECT_FALSE(fs::exists(dir / "x.bin"));
}

// OUT holds a save the game reads before and after every refused write.
TEST_F(SaveTool, WriteRefusesRepeatedMembersAndKeysAndLeavesOutAsItWas) {
  ASSERT_EQ(Write(RecordJson(3)), 0) << Text("err");
  // Kept in memory, because every Write in this test aims at the same out.bin.
  const std::string before = Text("out.bin");
  const std::string json = RecordJson(3);
  // Each case edits the text of a good record, since a JSON object in memory could not hold a
  // repeated key. Renaming B1 to B0 gives B0 twice, and the hundred open brackets must be refused
  // for their depth, before the missing closing ones matter.
  const struct {
    std::string json;
    std::string reason;
  } cases[] = {
      {"{\"money\": 5, " + json.substr(1), "member \"money\" appears twice"},
      {std::string(json).replace(json.find("\"B1\""), 4, "\"B0\""), "member \"buildings\": the key \"B0\" appears twice"},
      {std::string(json).replace(json.find("\"money\": 1"), 11, "\"money\": 1e999"), "number overflow parsing '1e999'"},
      {std::string(json).replace(json.find("\"money\": 1"), 11, "\"money\": " + std::string(100, '[')),
       "nesting deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Write(c.json), 1) << c.reason;
    EXPECT_NE(Text("err").find(c.reason), std::string::npos) << Text("err");
    EXPECT_TRUE(Text("out.bin") == before) << c.reason;
  }
}

TEST_F(SaveTool, WriteRefusesARecordLargerThanTheGameReads) {
  ASSERT_EQ(Write(RecordJson(3)), 0) << Text("err");
  const std::string before = Text("out.bin");
  EXPECT_EQ(Write(RecordJson(100000)), 1);  // about 3 MB of record
  EXPECT_NE(Text("err").find("more than the 2097152 the game reads"), std::string::npos) << Text("err");
  EXPECT_TRUE(Text("out.bin") == before);
}

// The save's dictionaries keep their order: the file's, not the sorted one of a JSON map.
TEST_F(SaveTool, WriteKeepsTheOrderOfTheKeysOfALargeDictionary) {
  // With 20000 keys the record is about a fifth of the one refused above and stays under the
  // limit.
  ASSERT_EQ(Write(RecordJson(20000)), 0) << Text("err");
  ASSERT_EQ(Run("dump '" + (dir / "out.bin").string() + "'"), 0) << Text("err");
  // Parsed as ordered_json because plain nlohmann::json sorts its keys and would put B0 first
  // whatever the tool wrote.
  const auto back = nlohmann::ordered_json::parse(Text("out"));
  ASSERT_EQ(back["buildings"].size(), 20000u);
  EXPECT_EQ(back["buildings"].begin().key(), "B19999");
  EXPECT_EQ(back["buildings"]["B0"], 0);
}

}  // namespace
