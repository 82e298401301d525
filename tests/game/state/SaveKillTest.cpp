// A process that saves in a loop is killed (SIGKILL) at random moments, 200 times, with a
// fixed seed: afterwards the save file is always readable and holds one of the saved states.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "engine/platform/FileStore.h"
#include "game/state/SaveRecordCodec.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr int kills = 200;
// Child k numbers its states from k * 1000000, so money / 1000000 tells which child saved a state:
// 3000017 gives 3. The last start, 200 * 1000000, still fits in an int32_t.
constexpr int32_t statesPerChild = 1000000;

// State number `n` as a record whose members all follow from n, so a mixed file shows.
PlayerData State(int32_t n) {
  PlayerData d;
  d.money = n;
  d.rank = n ^ 0x5A5A;
  d.world = n % 7;
  d.lastSaveDate = nrbf::DateTime::FromBinaryRaw(0x88DC6D9B48F65730ULL).AddTicks(n);
  for (int i = 0; i < 20; ++i) d.buildings->Add(fmt::format("b{}", i), n + i);
  for (int i = 0; i <= n % 5; ++i) d.unlockMaster->push_back(i);
  return d;
}

// Rebuilds the whole state from money alone and compares encodings, so a single member taken from
// another save makes the bytes differ.
bool IsState(const PlayerData& d) { return SaveRecordCodec::Encode(d) == SaveRecordCodec::Encode(State(d.money)); }

[[noreturn]] void SaveForever(const std::string& path, int32_t first) {
  // Bounds the life of a child whose parent ended before it could send the kill.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int32_t n = first; std::chrono::steady_clock::now() < deadline; ++n)
    FileStore::WriteDurably(path, SaveRecordCodec::Encode(State(n)));
  ::_exit(0);
}

TEST(SaveKill, TheSaveFileSurvivesAKillAtAnyMoment) {
  const fs::path dir = test_files::FreshDir("kill");
  const std::string path = (dir / "Pelmora.dat").string();
  // State 0 is on disk before the first child starts, so a child killed before it completes a save
  // still leaves a file to read.
  ASSERT_TRUE(FileStore::WriteDurably(path, SaveRecordCodec::Encode(State(0))));

  std::mt19937 random(20240506);
  std::uniform_int_distribution<int> shortWait(0, 4000), longWait(10000, 40000);  // microseconds
  int changes = 0;
  int32_t last = 0;
  for (int k = 1; k <= kills; ++k) {
    const int wait = k % 10 == 0 ? longWait(random) : shortWait(random);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(path, k * statesPerChild);
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    ::kill(child, SIGKILL);
    // kill only sends the signal. Waiting for the child's end keeps it from writing while the file
    // is read below, and reaps it.
    int status = 0;
    ::waitpid(child, &status, 0);

    auto bytes = FileStore::ReadAll(path, 1 << 20);
    ASSERT_TRUE(bytes) << "no save file after kill " << k;
    auto record = SaveRecordCodec::Decode(*bytes);
    ASSERT_TRUE(record) << "kill " << k << ": " << record.error.Describe();
    ASSERT_TRUE(IsState(*record)) << "kill " << k << ": the file holds no state that was saved";
    const int32_t from = record->money / statesPerChild;
    // A child killed before its first completed save leaves the previous state in place. After
    // kill 3, last = 2000004 may still be there, or a state from 3000000 up, but 1000009 fails.
    ASSERT_TRUE(record->money == last || from == k) << "kill " << k << ": an older state came back";
    if (record->money != last) ++changes;
    last = record->money;
  }
  EXPECT_GT(changes, 0) << "no save ever completed between kills";
  RecordProperty("statesSeen", changes);
  fs::remove_all(dir);
}

}  // namespace
