// A player's save folder as it is met on a phone, and the game itself started on it (the
// built program, headless, through its start-up scene): whatever the folder holds, the
// progress in it is never lost.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/FileStore.h"
#include "game/state/SaveRecordCodec.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

class StartUpKeepsTheSave : public ::testing::Test {
 protected:
  fs::path dir = test_files::FreshDir("startup");
  fs::path data = dir / "data";

  void SetUp() override { fs::create_directories(data); }
  void TearDown() override { fs::remove_all(dir); }

  // Money 52,623 at rank 14, saved `daysAgo` days ago (negative: in the future).
  static PlayerData Progress(int32_t money = 52623, int daysAgo = 0) {
    PlayerData d;
    d.masterMove = 0;
    d.money = money;
    d.rank = 14;
    d.unlockWorld->push_back(0);
    d.unlockMaster->push_back(0);
    d.buildings->Add("Farm1", 0);
    d.lastSaveDate = nrbf::DateTime::Now().AddDays(-daysAgo);
    return d;
  }
  static PlayerData Initial(int daysAgo) {
    PlayerData d;
    d.masterMove = 0;
    d.lastSaveDate = nrbf::DateTime::Now().AddDays(-daysAgo);
    return d;
  }
  void Put(const std::string& name, const PlayerData& d) const {
    ASSERT_TRUE(FileStore::WriteDurably((data / name).string(), SaveRecordCodec::Encode(d)));
  }
  // A save with one bit flipped in its first byte: no longer a stream the game can read.
  std::vector<uint8_t> PutDamaged(const std::string& name, const PlayerData& d) const {
    std::vector<uint8_t> bytes = SaveRecordCodec::Encode(d);
    bytes[0] ^= 0x01;
    EXPECT_TRUE(FileStore::WriteDurably((data / name).string(), bytes));
    return bytes;
  }
  std::optional<PlayerData> Get(const std::string& name) const {
    auto bytes = FileStore::ReadAll((data / name).string(), 1 << 21);
    if (!bytes) return std::nullopt;
    auto record = SaveRecordCodec::Decode(*bytes);
    return record ? std::optional<PlayerData>(*record) : std::nullopt;
  }
  std::vector<std::string> Files(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path().filename().string());
    return found;
  }

  // Starts the game on the folder for 3 s of game time; its state at the end and its log.
  nlohmann::json Start(std::string* log = nullptr) {
    const fs::path dump = dir / "dump.json", out = dir / "log.txt";
    // `timeout`: a start-up that blocks (on a FIFO, say) fails the test instead of hanging it.
    const std::string command = "timeout 60 " + std::string(PELMORA_BIN_DIR) + "/pelmora --headless --seconds 3 --data-dir " +
                                data.string() + " --dump-state " + dump.string() + " > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream logIn(out);
    const std::string text((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    if (log) *log = text;
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

// A save copied to a new device, a backup whose first write failed, a backup deleted.
TEST_F(StartUpKeepsTheSave, ASaveWithoutABackupKeepsItsProgress) {
  Put("Pelmora.dat", Progress());
  const auto state = Start();
  EXPECT_EQ(state.value("money", 0), 52623);
  EXPECT_EQ(state.value("rank", 0), 14);
  ASSERT_TRUE(Get("PelmoraBackup.dat")) << "the fallback exists from now on";
  EXPECT_EQ(Get("PelmoraBackup.dat")->money, 1) << "it holds the initial values";
  EXPECT_EQ(Get("Pelmora.dat")->money, 52623);
}

// Time-zone travel, a clock correction, the repeated hour in autumn.
TEST_F(StartUpKeepsTheSave, AClockThatWentBackKeepsThePrimary) {
  Put("Pelmora.dat", Progress(52623, 1));
  Put("PelmoraBackup.dat", Initial(-1));  // dated after the primary
  const auto state = Start();
  EXPECT_EQ(state.value("money", 0), 52623);
  EXPECT_EQ(state.value("rank", 0), 14);
  EXPECT_EQ(Get("Pelmora.dat")->money, 52623);
}

TEST_F(StartUpKeepsTheSave, AnUnreadablePrimaryGivesWayToThePreviousSaveAndIsKept) {
  Put("Pelmora.dat.prev", Progress(52600));
  Put("PelmoraBackup.dat", Initial(3));
  const auto damaged = PutDamaged("Pelmora.dat", Progress());
  std::string log;
  const auto state = Start(&log);
  EXPECT_EQ(state.value("money", 0), 52600) << "the save before the damaged one";
  EXPECT_EQ(state.value("rank", 0), 14);
  EXPECT_EQ(Get("Pelmora.dat")->money, 52600) << "a readable primary again";
  const auto aside = Files("Pelmora.dat.unreadable-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(FileStore::ReadAll((data / aside[0]).string(), 1 << 21), damaged) << "set aside whole";
  EXPECT_EQ(Count(log, "set aside as " + (data / aside[0]).string()), 1) << log;
  EXPECT_EQ(Count(log, "========== Exception is : "), 1) << log;
}

TEST_F(StartUpKeepsTheSave, AnUnreadablePrimaryWithoutAPreviousSaveIsNeverOverwritten) {
  Put("PelmoraBackup.dat", Initial(3));
  const auto damaged = PutDamaged("Pelmora.dat", Progress());
  const auto state = Start();
  EXPECT_EQ(state.value("money", 0), 1) << "only the backup's initial values are left to play on";
  const auto aside = Files("Pelmora.dat.unreadable-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(FileStore::ReadAll((data / aside[0]).string(), 1 << 21), damaged);
  Start();
  EXPECT_EQ(Files("Pelmora.dat.unreadable-").size(), 1u) << "saves after it leave it alone";
}

TEST_F(StartUpKeepsTheSave, AnUnreadableBackupIsWrittenAnewAndReportedOnlyOnce) {
  Put("Pelmora.dat", Progress());
  PutDamaged("PelmoraBackup.dat", Initial(3));
  std::string first, second;
  EXPECT_EQ(Start(&first).value("money", 0), 52623);
  EXPECT_EQ(Count(first, "Backup save unreadable"), 1) << first;
  ASSERT_TRUE(Get("PelmoraBackup.dat"));
  EXPECT_EQ(Get("PelmoraBackup.dat")->money, 1);
  EXPECT_EQ(Start(&second).value("money", 0), 52623);
  EXPECT_EQ(Count(second, "Backup"), 0) << second;
}

TEST_F(StartUpKeepsTheSave, TemporaryFilesOfKilledSavesAreClearedAndThePreviousSaveKept) {
  Put("Pelmora.dat", Progress());
  for (const char* stale : {"Pelmora.dat.tmp-Ab12Cd", "Pelmora.dat.tmp-xyzXYZ", "PelmoraBackup.dat.tmp-000000"})
    PutDamaged(stale, Progress());
  EXPECT_EQ(Start().value("money", 0), 52623);
  EXPECT_TRUE(Files("Pelmora.dat.tmp-").empty());
  EXPECT_TRUE(Files("PelmoraBackup.dat.tmp-").empty());
  ASSERT_TRUE(Get("Pelmora.dat.prev"));
  EXPECT_EQ(Get("Pelmora.dat.prev")->money, 52623);
}

TEST_F(StartUpKeepsTheSave, AFifoInPlaceOfTheSaveDoesNotBlockTheStart) {
  Put("Pelmora.dat.prev", Progress());
  ASSERT_EQ(::mkfifo((data / "Pelmora.dat").c_str(), 0600), 0);
  EXPECT_EQ(Start().value("money", 0), 52623);
  EXPECT_EQ(Get("Pelmora.dat")->money, 52623);
}

}  // namespace
