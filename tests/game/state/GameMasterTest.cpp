// The creation sequence against real files in a temporary data directory.
#include "game/state/GameMaster.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/DirectoryStorage.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/MemoryStorage.h"
#include "game/state/SaveRecordCodec.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Has to match the start of GameMaster's own log line exactly: the tests count it and check that
// the line begins with it.
constexpr const char* exceptionLine = "========== Exception is : ";

// Gives each test an empty data directory and a freshly reset GameMaster. A test writes the files
// it wants to be found, calls Create to run the load sequence, then checks the static state, the
// files and the log.
class GameMasterTest : public ::testing::Test {
 protected:
  Engine engine;
  fs::path dir;
  std::string savedDataPath;

  void SetUp() override {
    GameMaster::ResetState();
    savedDataPath = Application::persistentDataPath;
    dir = test_files::FreshDir("gm");
    Application::persistentDataPath = dir.string();
  }
  // Storage, data path and GameMaster's state are shared by the whole process, so each is put back
  // for the tests that follow. Reinstalling the directory storage matters after the tests that
  // installed one in memory.
  void TearDown() override {
    StorageService::Install(std::make_unique<DirectoryStorage>());
    GameMaster::ResetState();
    Application::persistentDataPath = savedDataPath;
    fs::remove_all(dir);
  }

  std::string Primary() const { return (dir / "Pelmora.dat").string(); }
  std::string Backup() const { return (dir / "PelmoraBackup.dat").string(); }
  std::string Previous() const { return (dir / "Pelmora.dat.prev").string(); }
  // The unreadable primaries set aside, oldest first.
  std::vector<std::string> SetAside() const {
    // Directory iteration has no fixed order, so the paths are sorted. Name order gives oldest
    // first just as long as the suffix after "unreadable-" sorts by age.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().starts_with("Pelmora.dat.unreadable-")) found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  // Adding the component runs the whole load sequence at once, so files and storage must be in
  // place before this call.
  GameMaster* Create() { return engine.CreateNode("GameMaster")->AddComponent<GameMaster>(); }

  // Builds a record with a given balance whose save date lies whole days in the past; the date is
  // what the choice between primary and backup is tested with. The unlock lists stay empty unless
  // a test fills them.
  static PlayerData Record(int32_t money, int daysAgo) {
    PlayerData d;
    d.masterMove = 0;
    d.money = money;
    d.lastSaveDate = nrbf::DateTime::Now().AddDays(-daysAgo);
    return d;
  }
  // A failed assertion returns from this helper and not from the calling test, which then goes on
  // without the file.
  static void Write(const std::string& path, const PlayerData& d) {
    ASSERT_TRUE(FileStore::WriteDurably(path, SaveRecordCodec::Encode(d)));
  }
  // A file that cannot be read gives an empty vector, so two missing files compare as equal. Tests
  // that compare bytes therefore write the file first.
  static std::vector<uint8_t> Bytes(const std::string& path) { return FileStore::ReadAll(path, 1 << 20).value_or(std::vector<uint8_t>{}); }
  // Uses EXPECT because ASSERT needs a void function. On a decoding error the test is marked as
  // failed and goes on with a default record.
  static PlayerData Read(const std::string& path) {
    auto record = SaveRecordCodec::Decode(Bytes(path));
    EXPECT_TRUE(record) << path << ": " << record.error.Describe();
    return record ? *record : PlayerData{};
  }
  static std::vector<int32_t> Items(const SaveList<int32_t>& list) { return {list.begin(), list.end()}; }
  // The tests of unreadable saves depend on the decoder refusing these bytes.
  void WriteGarbage(const std::string& path) {
    const std::vector<uint8_t> junk = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x42};
    ASSERT_TRUE(FileStore::WriteDurably(path, junk));
  }
};

TEST_F(GameMasterTest, FirstLaunchWritesBothFilesWithTheInitialValues) {
  GameMaster* gm = Create();
  EXPECT_EQ(GameMaster::_Instance, gm);
  EXPECT_TRUE(gm->node->IsKeptAlive());
  ASSERT_TRUE(FileStore::Exists(Primary()));
  ASSERT_TRUE(FileStore::Exists(Backup()));
  EXPECT_EQ(Items(GameMaster::unlockWorld), std::vector<int32_t>{0});
  EXPECT_EQ(Items(GameMaster::unlockMaster), std::vector<int32_t>{0});
  EXPECT_EQ(GameMaster::masterMove, 0);
  EXPECT_EQ(GameMaster::rank, 1);
  EXPECT_EQ(GameMaster::rankProgress, 1);
  EXPECT_EQ(GameMaster::money, 1);
  EXPECT_TRUE(GameMaster::vibration);
  const PlayerData primary = Read(Primary());
  EXPECT_EQ(primary.money, 1);
  EXPECT_EQ(primary.masterMove, 0);
  EXPECT_TRUE(primary.unlockWorld && primary.unlockWorld->empty());  // step 6 comes after the saves
  EXPECT_TRUE(primary.lastSaveDate.IsLocal());
  EXPECT_EQ(Read(Backup()).money, 1);
}

TEST_F(GameMasterTest, PrimaryMissingTakesTheBackupAndRewritesThePrimary) {
  PlayerData backup = Record(500, 1);
  backup.buildings->Add("Farm", 40);
  Write(Backup(), backup);
  // Taken before Create, so that the comparison at the end can show that the load did not touch
  // the backup.
  const auto backupBytes = Bytes(Backup());
  Create();
  EXPECT_EQ(GameMaster::money, 500);
  EXPECT_EQ(GameMaster::buildings.find("Farm")->second, 40);
  ASSERT_TRUE(FileStore::Exists(Primary()));
  EXPECT_EQ(GameMaster::lastSaveDate.ticks, backup.lastSaveDate.ticks) << "the state came from the backup";
  EXPECT_EQ(Read(Primary()).money, 500);
  EXPECT_EQ(Bytes(Backup()), backupBytes) << "no new backup is written";
}

TEST_F(GameMasterTest, UnreadablePrimaryWithARecentBackupTakesTheBackup) {
  WriteGarbage(Primary());
  Write(Backup(), Record(77, 3));
  LogCapture log;
  Create();
  EXPECT_EQ(log.Count(exceptionLine), 1);
  ASSERT_FALSE(log.lines.empty());
  // A result of 0 from rfind with position 0 means that the line starts with the prefix.
  EXPECT_EQ(log.lines[0].rfind(exceptionLine, 0), 0u);
  EXPECT_GT(log.lines[0].size(), std::string(exceptionLine).size());  // followed by the error's description
  EXPECT_EQ(GameMaster::money, 77);
  EXPECT_EQ(Read(Primary()).money, 77) << "the primary file is rewritten";
}

TEST_F(GameMasterTest, UnreadablePrimaryWithAnOldBackupKeepsTheInitialValues) {
  WriteGarbage(Primary());
  const auto garbage = Bytes(Primary());
  // Thirty days is outside the ten-day window, so the balance of 77 must not come back.
  Write(Backup(), Record(77, 30));
  LogCapture log;
  Create();
  EXPECT_EQ(log.Count(exceptionLine), 1);
  EXPECT_EQ(GameMaster::money, 1);
  EXPECT_EQ(Items(GameMaster::unlockMaster), std::vector<int32_t>{0});
  EXPECT_EQ(Read(Primary()).money, 1) << "a readable primary takes its place";
  ASSERT_EQ(SetAside().size(), 1u);
  EXPECT_EQ(Bytes(SetAside()[0]), garbage) << "the unreadable file is kept whole";
}

// With the primary unreadable, the backup counts only if it was saved within the last 10
// days: just inside the window it is the state, just outside the initial values stay.
struct WindowCase {
  const char* name;
  int minutesPastTenDays;  // negative: saved that much less than 10 days ago
  int32_t money;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class UnreadablePrimaryWindow : public GameMasterTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(UnreadablePrimaryWindow, TakesTheBackupOnlyWithinTenDays) {
  const WindowCase c = GetParam();
  constexpr int64_t ticksPerMinute = 60LL * 10'000'000;
  WriteGarbage(Primary());
  PlayerData backup = Record(77, 10);
  // Record already sets the date ten days back, and the negated minutes move it further: 10 makes
  // it ten days and ten minutes old, -10 makes it 9 days, 23 hours and 50 minutes. A tick is 100
  // ns, so a minute has 600,000,000. The margin of ten minutes leaves room for the time the test
  // itself takes.
  backup.lastSaveDate = backup.lastSaveDate.AddTicks(-c.minutesPastTenDays * ticksPerMinute);
  Write(Backup(), backup);
  Create();
  EXPECT_EQ(GameMaster::money, c.money);
  EXPECT_EQ(Read(Primary()).money, c.money);
}

INSTANTIATE_TEST_SUITE_P(Edge, UnreadablePrimaryWindow,
                         ::testing::Values(WindowCase{"TenMinutesInside", -10, 77}, WindowCase{"TenMinutesOutside", 10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameMasterTest, AReadablePrimaryWinsOverANewerBackup) {
  // The primary is a day older than the backup here, so a choice by date alone would give 20.
  Write(Primary(), Record(10, 2));
  Write(Backup(), Record(20, 1));
  Create();
  EXPECT_EQ(GameMaster::money, 10);
  EXPECT_EQ(Read(Primary()).money, 10);
}

TEST_F(GameMasterTest, OlderBackupIsIgnoredAndLeftUntouched) {
  const PlayerData primary = Record(10, 1);
  Write(Primary(), primary);
  Write(Backup(), Record(20, 2));
  const auto backupBytes = Bytes(Backup());
  const auto primaryBytes = Bytes(Primary());
  Create();
  EXPECT_EQ(GameMaster::money, 10);
  EXPECT_EQ(GameMaster::lastSaveDate.ticks, primary.lastSaveDate.ticks);
  EXPECT_EQ(Bytes(Backup()), backupBytes);
  // A save stamps the file with the current time, so unchanged bytes show that none took place.
  EXPECT_EQ(Bytes(Primary()), primaryBytes) << "no save happens";
}

TEST_F(GameMasterTest, EmptyUnlockMasterGetsTheDefaultStyle) {
  PlayerData d = Record(5, 1);
  // This list has entries and must survive as it is: the default goes into the empty list next to
  // it and not into both.
  d.unlockWorld = SaveList<int32_t>{0, 3};
  Write(Primary(), d);
  Write(Backup(), Record(5, 2));
  Create();
  EXPECT_EQ(Items(GameMaster::unlockMaster), std::vector<int32_t>{0});
  EXPECT_EQ(Items(GameMaster::unlockWorld), (std::vector<int32_t>{0, 3}));
}

TEST_F(GameMasterTest, ListsStoredAsNullAreFilledToo) {
  PlayerData d = Record(5, 1);
  // A reset list is stored as null, which is a different record from one holding an empty list.
  d.unlockWorld.reset();
  d.unlockMaster.reset();
  d.collectdCorns.reset();
  Write(Primary(), d);
  Write(Backup(), Record(5, 2));
  Create();
  EXPECT_EQ(Items(GameMaster::unlockWorld), std::vector<int32_t>{0});
  EXPECT_EQ(Items(GameMaster::unlockMaster), std::vector<int32_t>{0});
  EXPECT_TRUE(GameMaster::collectdCorns.empty());
}

TEST_F(GameMasterTest, SaveLeavesLastSaveDateAlone) {
  const PlayerData primary = Record(10, 1);
  Write(Primary(), primary);
  Write(Backup(), Record(10, 2));
  GameMaster* gm = Create();
  ASSERT_EQ(GameMaster::lastSaveDate.ticks, primary.lastSaveDate.ticks);
  // Save stamps the file with the current time but leaves the static date as loaded. Both are
  // checked, because the later LoadBackUp compares the backup with the static one.
  const auto before = nrbf::DateTime::Now();
  GameMaster::money = 99;
  gm->Save();
  EXPECT_EQ(GameMaster::lastSaveDate.ticks, primary.lastSaveDate.ticks);
  const PlayerData saved = Read(Primary());
  EXPECT_EQ(saved.money, 99);
  EXPECT_GE(saved.lastSaveDate.ticks, before.ticks);
  // A second load compares against the date of the file that was applied: the backup
  // (older than that) still changes nothing.
  gm->LoadBackUp();
  EXPECT_EQ(GameMaster::money, 99);
}

TEST_F(GameMasterTest, AnUnreadableBackupIsWrittenAnewFromTheInitialValues) {
  Write(Primary(), Record(10, 1));
  WriteGarbage(Backup());
  LogCapture log;
  Create();
  EXPECT_EQ(GameMaster::money, 10);
  EXPECT_EQ(log.Count(exceptionLine), 0);
  EXPECT_EQ(log.Count("Backup save unreadable"), 1);
  // The new backup holds the initial balance of 1 and not the 10 of the primary, so it is written
  // before the primary's values are applied.
  EXPECT_EQ(Read(Backup()).money, 1);
  EXPECT_EQ(Items(GameMaster::unlockWorld), std::vector<int32_t>{0}) << "the rest of the sequence runs";
  GameMaster::ResetState();
  Create();
  // The capture spans both starts, so a count that is still 1 means the second start logged
  // nothing.
  EXPECT_EQ(log.Count("Backup save unreadable"), 1) << "the next start finds it readable";
  EXPECT_EQ(GameMaster::money, 10);
}

TEST_F(GameMasterTest, EverySaveKeepsThePreviousOneBesideIt) {
  GameMaster* gm = Create();
  GameMaster::money = 5;
  gm->Save();
  GameMaster::money = 6;
  gm->Save();
  // Create saved 1, then came 5 and 6: each save moves the file before it to the previous place,
  // and the 1 is gone.
  EXPECT_EQ(Read(Primary()).money, 6);
  EXPECT_EQ(Read(Previous()).money, 5);
}

// Missing: a crash between the two renames of a file system without hard links.
TEST_F(GameMasterTest, AMissingOrUnreadablePrimaryTakesThePreviousSaveBeforeTheBackup) {
  for (bool unreadable : {false, true}) {
    GameMaster::ResetState();
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (unreadable) WriteGarbage(Primary());
    Write(Previous(), Record(4000, 0));
    // A readable, recent backup that would be accepted too, so a balance of 4000 proves that the
    // previous save is tried first.
    Write(Backup(), Record(1, 0));
    LogCapture log;
    Create();
    EXPECT_EQ(GameMaster::money, 4000) << "unreadable " << unreadable;
    EXPECT_EQ(Read(Primary()).money, 4000) << "the primary is written from it";
    EXPECT_EQ(Read(Previous()).money, 4000) << "and the previous save stays";
    EXPECT_EQ(log.Count("Save restored from " + Previous()), 1);
    EXPECT_EQ(SetAside().size(), unreadable ? 1u : 0u);
  }
}

TEST_F(GameMasterTest, AnUnreadablePrimaryIsSetAsideWithOneLineAndOnlyTheNewestAreKept) {
  std::vector<std::vector<uint8_t>> garbage;
  // Two starts more than may be kept, each with its own fill byte, so that the contents tell which
  // of the files survived.
  for (int start = 0; start < GameMaster::unreadableKept + 2; ++start) {
    GameMaster::ResetState();
    std::vector<uint8_t> junk(40, static_cast<uint8_t>(start));
    ASSERT_TRUE(FileStore::WriteDurably(Primary(), junk));
    garbage.push_back(junk);
    LogCapture log;
    Create();
    ASSERT_EQ(log.Count("Unreadable save set aside as "), 1);
    EXPECT_EQ(log.Count(SetAside().back()), 1) << "the line names the file";
  }
  const auto kept = SetAside();
  ASSERT_EQ(kept.size(), static_cast<size_t>(GameMaster::unreadableKept));
  // The kept files must be the tail of the list: with two dropped, kept[0] is compared with
  // garbage[2].
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(Bytes(kept[i]), garbage[garbage.size() - kept.size() + i]);
}

TEST_F(GameMasterTest, StaleTemporaryFilesOfOurOwnAreRemovedAtStart) {
  // Ours means one of the two save names, then ".tmp-" and exactly six characters. The others each
  // break one part of that: seven characters, a foreign name, and no characters at all.
  const std::vector<std::string> ours = {"Pelmora.dat.tmp-a1B2c3", "PelmoraBackup.dat.tmp-ZZZZZZ"};
  const std::vector<std::string> others = {"Pelmora.dat.tmp-toolong", "notes.tmp-abcdef", "Pelmora.dat.tmp-"};
  for (const auto& name : ours) WriteGarbage((dir / name).string());
  for (const auto& name : others) WriteGarbage((dir / name).string());
  Create();
  for (const auto& name : ours) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const auto& name : others) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

// Saves come every 3 s: a failing store logs when it starts, once a minute, and when it ends.
TEST_F(GameMasterTest, SaveFailuresAreLoggedWhenTheyStartOnceAMinuteAndWhenTheyEnd) {
  auto memory = std::make_unique<MemoryStorage>();
  // The reference stays valid after the move below, since moving a unique_ptr hands over ownership
  // and leaves the object where it is.
  MemoryStorage& store = *memory;
  StorageService::Install(std::move(memory));
  GameMaster* gm = Create();
  store.failWrites = true;
  LogCapture log;
  Time::unscaledTime = 100.0f;
  // The first failure, at 100 s, is logged and the next 19 are silent. The loop leaves the clock
  // at 160 s, a minute after that line, so the save below reports those 19 and itself as 20 more.
  // In total 21 have failed when the store works again.
  for (int i = 0; i < 20; ++i, Time::unscaledTime += 3.0f) gm->Save();  // 100 s to 157 s
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("the previous save there is kept"), std::string::npos) << log.lines[0];
  gm->Save();  // 160 s
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[1].find("still failing"), std::string::npos) << log.lines[1];
  EXPECT_NE(log.lines[1].find("20 more failed saves"), std::string::npos) << log.lines[1];
  store.failWrites = false;
  gm->Save();
  gm->Save();
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_NE(log.lines[2].find("works again after 21 failed saves"), std::string::npos) << log.lines[2];
}

// The reader refuses files past its bound, so the writer does too: a save that grew past it
// (one content key long enough) leaves the last readable one in place, with one line.
TEST_F(GameMasterTest, ARecordPastTheReadersBoundIsNotWritten) {
  GameMaster* gm = Create();
  GameMaster::money = 5;
  gm->Save();
  const auto good = Bytes(Primary());
  // The key alone is as long as the whole file may be, so the encoded record must exceed the
  // bound.
  GameMaster::buildings.Add(std::string(GameMaster::maxFileBytes, 'k'), 7);
  GameMaster::money = 6;
  LogCapture log;
  gm->Save();
  // The second refusal is there to show that the line is not repeated.
  gm->Save();
  EXPECT_EQ(log.Count("more than the 2097152 a save may hold"), 1);
  EXPECT_EQ(log.Count("the previous save there is kept"), 1);
  EXPECT_EQ(Bytes(Primary()), good);
  EXPECT_EQ(Read(Previous()).money, 1) << "the first launch's save stays the previous one";
  GameMaster::buildings.clear();
  gm->Save();
  EXPECT_EQ(Read(Primary()).money, 6);
  EXPECT_EQ(Read(Previous()).money, 5);
}

TEST_F(GameMasterTest, AFailingFirstSaveDoesNotClaimAnEarlierFileIsKept) {
  auto memory = std::make_unique<MemoryStorage>();
  // Set before the storage is installed, so that even the first save of the launch fails.
  memory->failWrites = true;
  StorageService::Install(std::move(memory));
  LogCapture log;
  Create();
  EXPECT_EQ(log.Count("there is no earlier save there"), 1);
  EXPECT_EQ(log.Count("kept"), 0);
  EXPECT_EQ(GameMaster::money, 1);
}

TEST_F(GameMasterTest, ALaterHolderRunsTheSequenceAndIsRemoved) {
  GameMaster* first = Create();
  GameMaster::money = 300;
  first->Save();
  // Memory now differs from the file, so the balance can return to 300 only if the second holder
  // reads the file again.
  GameMaster::money = 1;
  Node* second = engine.CreateNode("GameMaster2");
  second->AddComponent<GameMaster>();
  EXPECT_EQ(GameMaster::_Instance, first);
  EXPECT_EQ(GameMaster::money, 300) << "the sequence ran again";
  EXPECT_TRUE(second->IsDestroyQueued());
  engine.FlushDestroys();
  // Removing the second holder must not clear the instance pointer, which belongs to the first.
  EXPECT_EQ(GameMaster::_Instance, first);
}

TEST_F(GameMasterTest, RemoveFileDeletesBothFilesThePreviousSaveAndTheHolder) {
  GameMaster* gm = Create();
  // The first launch leaves no previous save; this second save creates the one whose removal is
  // checked below.
  gm->Save();
  EXPECT_TRUE(gm->IsFileExists("/Pelmora.dat"));
  EXPECT_TRUE(FileStore::Exists(Previous()));
  gm->RemoveFile();
  EXPECT_FALSE(FileStore::Exists(Primary()));
  EXPECT_FALSE(FileStore::Exists(Backup()));
  EXPECT_FALSE(FileStore::Exists(Previous())) << "it would bring the progress back at the next start";
  // The holder goes when the queued destroys are flushed, and the instance pointer is checked
  // after that.
  engine.FlushDestroys();
  EXPECT_EQ(GameMaster::_Instance, nullptr);
}

TEST_F(GameMasterTest, QuittingSavesWhatChangedSinceTheLastSave) {
  Create();
  GameMaster::money = 777;
  // The change exists in memory alone at this point, so the value read after quitting must come
  // from the save made on quit.
  EXPECT_NE(Read(Primary()).money, 777);
  Application::NotifyQuit();
  EXPECT_EQ(Read(Primary()).money, 777);
}

TEST_F(GameMasterTest, ResetStateRestoresClassInitialisation) {
  Create();
  GameMaster::money = 5;
  GameMaster::collectdCorns[1] = 2;
  GameMaster::ResetState();
  EXPECT_EQ(GameMaster::_Instance, nullptr);
  EXPECT_EQ(GameMaster::money, 1);
  EXPECT_EQ(GameMaster::masterMove, 0);
  // Empty and not {0}: the default entry is added by the load sequence, not by the reset.
  EXPECT_TRUE(GameMaster::unlockWorld.empty());
  EXPECT_TRUE(GameMaster::collectdCorns.empty());
  EXPECT_EQ(GameMaster::lastSaveDate.ticks, 0);
}

}  // namespace
