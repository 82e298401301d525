// One table of behaviour that every storage backend keeps, then what only the directory does.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Application.h"
#include "engine/frame/PlatformPaths.h"
#include "engine/platform/DirectoryStorage.h"
#include "engine/platform/MemoryStorage.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Must be called inside a running test, as current_test_info is null otherwise. The process id
// keeps test processes that run at the same time apart. For a parameterised case the name holds a
// slash, as in "ListIsSorted/Memory", so the path is two folders deep and create_directories is
// needed.
fs::path TestDir() {
  return fs::temp_directory_path() / ("pelmora-storage-" + std::to_string(::getpid()) + "-" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Pairs a label with a factory rather than a finished store, so that every case gets a new store
// built after its folder exists.
struct Backend {
  const char* name;
  std::function<std::unique_ptr<StorageService>(const fs::path& dir)> make;
};

class StorageConformance : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    dir = TestDir();
    // Clears what an interrupted run with the same process id and test name may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    store = GetParam().make(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Text(std::string_view name) {
    auto bytes = store->Read(name, 1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
  }
  fs::path dir;
  std::unique_ptr<StorageService> store;
};

TEST_P(StorageConformance, AWriteReplacesTheWholeFileAndLeavesNothingElse) {
  EXPECT_TRUE(store->IsAvailable());
  // The first text is longer than the second, so writing over it in place would leave a tail such
  // as "secondversion, longer" and fail the check.
  ASSERT_TRUE(store->Write("Pelmora.dat", Bytes("first version, longer")));
  ASSERT_TRUE(store->Write("Pelmora.dat", Bytes("second")));
  EXPECT_EQ(Text("Pelmora.dat"), "second");
  // The listing would also show a temporary file left by either write.
  EXPECT_EQ(store->List(), std::vector<std::string>{"Pelmora.dat"});
  EXPECT_TRUE(store->Exists("Pelmora.dat"));
}

TEST_P(StorageConformance, ALeadingSlashNamesTheSameFile) {
  ASSERT_TRUE(store->Write("/Pelmora.dat", Bytes("x")));
  EXPECT_EQ(Text("Pelmora.dat"), "x");
  EXPECT_TRUE(store->Exists("/Pelmora.dat"));
}

TEST_P(StorageConformance, NamesThatLeaveTheStoreAreRefused) {
  // One leading slash is accepted, as the case above shows. "/" then leaves an empty name, and
  // "//twice" still has a slash in it.
  for (const char* name : {"", "/", ".", "..", "../outside.dat", "sub/file.dat", "//twice"}) {
    std::string error;
    EXPECT_FALSE(store->Write(name, Bytes("x"), &error)) << name;
    EXPECT_NE(error.find("not a plain file name"), std::string::npos) << name << ": " << error;
    EXPECT_FALSE(store->Read(name, 100)) << name;
    EXPECT_FALSE(store->AppendText(name, "x")) << name;
    EXPECT_FALSE(store->Exists(name)) << name;
  }
  EXPECT_TRUE(store->List().empty());
  // The list covers only the store itself, so the target of "../outside.dat" is looked for in the
  // parent folder.
  EXPECT_FALSE(fs::exists(dir.parent_path() / "outside.dat"));
}

TEST_P(StorageConformance, ReadsFailWithTheNameAndRespectTheCap) {
  std::string error;
  EXPECT_FALSE(store->Read("nothing.dat", 100, &error));
  EXPECT_NE(error.find("nothing.dat"), std::string::npos) << error;
  ASSERT_TRUE(store->Write("big.dat", std::vector<uint8_t>(2000, 7)));
  // The cap is inclusive and a larger file is refused whole, not cut short: 2000 bytes fail with a
  // cap of 1999 and pass with 2000.
  EXPECT_FALSE(store->Read("big.dat", 1999, &error));
  EXPECT_NE(error.find("more than the 1999"), std::string::npos) << error;
  EXPECT_TRUE(store->Read("big.dat", 2000));
}

TEST_P(StorageConformance, WritingKeepsThePreviousVersionAside) {
  ASSERT_TRUE(store->WriteKeepingPrevious("Pelmora.dat", "Pelmora.dat.prev", Bytes("one")));
  EXPECT_FALSE(store->Exists("Pelmora.dat.prev")) << "there was nothing before the first save";
  ASSERT_TRUE(store->WriteKeepingPrevious("Pelmora.dat", "Pelmora.dat.prev", Bytes("two")));
  // Only one older version is kept. After "one", "two" and "three" the primary holds "three", the
  // previous file holds "two", and "one" is gone.
  ASSERT_TRUE(store->WriteKeepingPrevious("Pelmora.dat", "Pelmora.dat.prev", Bytes("three")));
  EXPECT_EQ(Text("Pelmora.dat"), "three");
  EXPECT_EQ(Text("Pelmora.dat.prev"), "two");
  EXPECT_EQ(store->List(), (std::vector<std::string>{"Pelmora.dat", "Pelmora.dat.prev"}));
  // With the primary removed, the next save has nothing to set aside. It must leave "two" in place
  // rather than delete it or replace it with an empty file.
  ASSERT_TRUE(store->Remove("Pelmora.dat"));
  ASSERT_TRUE(store->WriteKeepingPrevious("Pelmora.dat", "Pelmora.dat.prev", Bytes("four")));
  EXPECT_EQ(Text("Pelmora.dat.prev"), "two") << "no primary: the previous version stays";
  EXPECT_EQ(Text("Pelmora.dat"), "four");
}

TEST_P(StorageConformance, AppendAddsToTheEnd) {
  // The file does not exist yet, so the first append has to create it.
  ASSERT_TRUE(store->AppendText("analytics.jsonl", "a\n"));
  ASSERT_TRUE(store->AppendText("analytics.jsonl", "b\n"));
  EXPECT_EQ(Text("analytics.jsonl"), "a\nb\n");
}

TEST_P(StorageConformance, RenameMovesAndReplaces) {
  ASSERT_TRUE(store->Write("a.dat", Bytes("A")));
  ASSERT_TRUE(store->Write("b.dat", Bytes("B")));
  ASSERT_TRUE(store->Rename("a.dat", "b.dat"));
  EXPECT_EQ(Text("b.dat"), "A");
  EXPECT_FALSE(store->Exists("a.dat"));
  std::string error;
  // "a.dat" went away with the first rename, so this one has no source. It must report an error
  // and leave no "c.dat" behind.
  EXPECT_FALSE(store->Rename("a.dat", "c.dat", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(store->Exists("c.dat"));
}

TEST_P(StorageConformance, RemoveSaysWhetherSomethingWent) {
  ASSERT_TRUE(store->Write("a.dat", Bytes("A")));
  EXPECT_TRUE(store->Remove("a.dat"));
  // Removing an absent file returns false, so callers can tell it from a removal that took place.
  EXPECT_FALSE(store->Remove("a.dat"));
  EXPECT_FALSE(store->Exists("a.dat"));
}

TEST_P(StorageConformance, ListIsSorted) {
  // Written out of order, since a directory walk promises no order and the store has to sort the
  // names itself.
  for (const char* name : {"c", "a", "b"}) ASSERT_TRUE(store->Write(name, Bytes(name)));
  EXPECT_EQ(store->List(), (std::vector<std::string>{"a", "b", "c"}));
}

// Every TEST_P above runs once per entry, so a new backend gets the whole table by being added
// here. The memory store ignores the folder. The last lambda puts the backend's name into the test
// name.
INSTANTIATE_TEST_SUITE_P(
    Backends, StorageConformance,
    ::testing::Values(Backend{"Directory", [](const fs::path& d) { return std::make_unique<DirectoryStorage>(d.string()); }},
                      Backend{"Memory", [](const fs::path&) { return std::make_unique<MemoryStorage>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The directory backend alone.
class DirectoryStorageTest : public ::testing::Test {
 protected:
  // Only the folder is prepared. The cases build their own stores, because they need different
  // constructors or a subclass.
  void SetUp() override {
    dir = TestDir();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// Counts the durable changes, as a mirroring backend would sync them.
class CountingStorage : public DirectoryStorage {
 public:
  using DirectoryStorage::DirectoryStorage;
  int commits = 0;

 protected:
  // Runs inside the store's own calls, so the count is up to date as soon as a call returns.
  void Committed() override { ++commits; }
};

TEST_F(DirectoryStorageTest, EveryDurableChangeReachesTheHookAndNothingElseDoes) {
  CountingStorage store(dir.string());
  ASSERT_TRUE(store.Write("a", Bytes("1")));
  ASSERT_TRUE(store.WriteKeepingPrevious("a", "a.prev", Bytes("2")));
  ASSERT_TRUE(store.Rename("a.prev", "b"));
  ASSERT_TRUE(store.Remove("b"));
  // Four successful calls give four commits. WriteKeepingPrevious counts once although it changes
  // two files.
  EXPECT_EQ(store.commits, 4);
  // An append, a refused write, a failed rename and a read must all leave the count at 4.
  ASSERT_TRUE(store.AppendText("log", "x"));
  EXPECT_FALSE(store.Write("../a", Bytes("1")));
  EXPECT_FALSE(store.Rename("missing", "c"));
  store.Read("a", 10);
  EXPECT_EQ(store.commits, 4);
}

// What a kill between keeping the previous file and renaming the new one in leaves behind.
TEST_F(DirectoryStorageTest, APreviousFileThatIsThePrimaryItselfLeavesNoTemporaryLink) {
  DirectoryStorage store(dir.string());
  ASSERT_TRUE(store.Write("Pelmora.dat", Bytes("one")));
  // Both names now link to one file. POSIX rename does nothing when source and target are links to
  // the same file, so a temporary link renamed onto the previous name would stay in the folder and
  // appear in the list.
  fs::create_hard_link(dir / "Pelmora.dat", dir / "Pelmora.dat.prev");
  ASSERT_TRUE(store.WriteKeepingPrevious("Pelmora.dat", "Pelmora.dat.prev", Bytes("two")));
  EXPECT_EQ(store.List(), (std::vector<std::string>{"Pelmora.dat", "Pelmora.dat.prev"}));
  EXPECT_EQ(store.Read("Pelmora.dat.prev", 10), Bytes("one"));
}

TEST_F(DirectoryStorageTest, FollowsTheDataDirectoryAndIsUnavailableWithoutOne) {
  const std::string saved = Application::persistentDataPath;
  // Built without a folder, the store looks up the global data path on each call. The same object
  // is therefore unavailable while the path is empty and works once it is set.
  DirectoryStorage store;
  Application::persistentDataPath.clear();
  std::string error;
  EXPECT_FALSE(store.IsAvailable());
  EXPECT_FALSE(store.Write("Pelmora.dat", Bytes("x"), &error));
  EXPECT_EQ(error, "no persistent data directory");
  Application::persistentDataPath = dir.string();
  EXPECT_TRUE(store.Write("Pelmora.dat", Bytes("x")));
  EXPECT_TRUE(fs::exists(dir / "Pelmora.dat"));
  // The checks above are all EXPECT, which do not return early, so the global path is restored
  // even when one fails.
  Application::persistentDataPath = saved;
}

TEST_F(DirectoryStorageTest, FilesAndFoldersAreThePlayersAloneWhateverTheUmask) {
  DirectoryStorage store(dir.string());
  // Mask 0 removes no permissions, 022 removes write for group and others, and 077 removes
  // everything for them. The resulting modes must be the same under all three.
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    // The umask belongs to the whole process. The results are stored in variables and the old mask
    // is put back before any ASSERT can leave the test.
    const mode_t before = ::umask(mask);
    const bool written = store.Write("save", Bytes("x")) && store.AppendText("log", "x") &&
                         store.WriteKeepingPrevious("save", "save.prev", Bytes("y"));
    // The path is passed with a trailing slash and must come back without it. Both missing levels,
    // "made" and "deeper", have to be created and get the private mode.
    const std::string folder = PlatformPaths::Prepare((dir / "made" / "deeper/").string());
    ::umask(before);
    ASSERT_TRUE(written);
    EXPECT_EQ(folder, (dir / "made" / "deeper").string());
    for (const fs::path& path : {dir / "save", dir / "save.prev", dir / "log", dir / "made", dir / "made" / "deeper"}) {
      struct stat info {};
      ASSERT_EQ(::stat(path.c_str(), &info), 0);
      // Masking with 0777 drops the file type and keeps the permission bits: 0700 for folders,
      // 0600 for files.
      EXPECT_EQ(info.st_mode & 0777, S_ISDIR(info.st_mode) ? 0700u : 0600u) << path << " with umask " << std::oct << mask;
    }
    // An existing file keeps its mode when written again, so each mask has to start without these
    // entries.
    for (const char* name : {"save", "save.prev", "log", "made"}) fs::remove_all(dir / name);
  }
}

TEST_F(DirectoryStorageTest, AnAppendNeverFollowsASymbolicLink) {
  fs::create_directories(dir / "elsewhere");
  // The link's target does not exist. An append that followed the link would create it, which the
  // last check looks for.
  fs::create_symlink(dir / "elsewhere" / "target", dir / "analytics.jsonl");
  DirectoryStorage store(dir.string());
  std::string error;
  EXPECT_FALSE(store.AppendText("analytics.jsonl", "line\n", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir / "elsewhere" / "target"));
}

TEST_F(DirectoryStorageTest, AFifoOrAFolderIsNotReadAndListsAsNoFile) {
  ASSERT_EQ(::mkfifo((dir / "Pelmora.dat").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  DirectoryStorage store(dir.string());
  std::string error;
  EXPECT_FALSE(store.Read("Pelmora.dat", 100, &error));  // would block forever if it opened the FIFO for reading
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(store.Read("folder", 100, &error));
  EXPECT_FALSE(store.AppendText("Pelmora.dat", "x"));
  // The folder holds a FIFO and a subfolder, and neither counts as a stored file.
  EXPECT_TRUE(store.List().empty());
}

}  // namespace
