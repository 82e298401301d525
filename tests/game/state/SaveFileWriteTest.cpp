// Save files are written durably (engine/platform/FileStore): a save that fails leaves the
// previous file whole, and nothing is left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/FileStore.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a folder of its own, so that counting its entries shows whether a temporary
// file was left over.
class SaveFileWrite : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = test_files::FreshDir("filestore");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Path(const std::string& name) const { return (dir / name).string(); }
  int FilesInDir() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++n;
    return n;
  }
  // Byte i is seed + 7i modulo 256, so seed 1 gives 1, 8, 15 and so on. Different seeds give
  // different bytes at every position, which makes old content distinguishable from new.
  static std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
  }
};

TEST_F(SaveFileWrite, WritesTheWholeFileAndLeavesNoTemporaryFile) {
  const auto bytes = Pattern(5000, 1);
  ASSERT_TRUE(FileStore::WriteDurably(Path("Pelmora.dat"), bytes));
  // The second content is shorter on purpose: writing over the old file in place without
  // truncating it would leave 4990 old bytes at the end.
  ASSERT_TRUE(FileStore::WriteDurably(Path("Pelmora.dat"), Pattern(10, 2)));
  auto back = FileStore::ReadAll(Path("Pelmora.dat"), 1 << 20);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Pattern(10, 2));
  EXPECT_EQ(FilesInDir(), 1);
}

// A write cut short by the file size limit (as a full disk would): the old file stays.
TEST_F(SaveFileWrite, AFailingWriteLeavesThePreviousFileWhole) {
  const auto previous = Pattern(3000, 3);
  ASSERT_TRUE(FileStore::WriteDurably(Path("Pelmora.dat"), previous));
  // The size limit holds for a whole process, so it is lowered in a child and the test runner
  // keeps its own.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // SIGXFSZ would by default end the child at the limit. Ignored, it lets the write fail with an
  // error that WriteDurably can report.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes. At 1000 bytes it stops the 4000-byte write partway, after some
    // data may already be on disk.
    limit.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The exit code is 0 when the write failed, as it should here. Leaving through _exit skips the
    // rest of the test in the child, including the TearDown that would delete the folder the
    // parent still checks.
    const bool written = FileStore::WriteDurably(Path("Pelmora.dat"), Pattern(4000, 4));
    ::_exit(written ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal has no exit code to judge, so that case is ruled out first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report its failure";
  auto back = FileStore::ReadAll(Path("Pelmora.dat"), 1 << 20);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, previous);
  EXPECT_EQ(FilesInDir(), 1) << "the temporary file was left behind";
}

TEST_F(SaveFileWrite, AFailedWriteGivesTheReasonAndLogsNothing) {
  LogCapture log;
  std::string why;
  EXPECT_FALSE(FileStore::WriteDurably(Path("missing/Pelmora.dat"), Pattern(10, 5), &why));
  EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
  EXPECT_TRUE(log.lines.empty()) << "the caller decides what to log";
}

TEST_F(SaveFileWrite, ARenameThatFailsRemovesTheTemporaryFile) {
  // A file cannot be renamed onto a directory, so the failure comes at the rename, when the new
  // content has already been written. The single entry counted at the end is this directory
  // itself.
  fs::create_directories(dir / "Pelmora.dat" / "inside");  // a directory where the file should go
  std::string why;
  EXPECT_FALSE(FileStore::WriteDurably(Path("Pelmora.dat"), Pattern(10, 6), &why));
  EXPECT_NE(why.find("rename"), std::string::npos) << why;
  EXPECT_TRUE(fs::is_directory(dir / "Pelmora.dat" / "inside"));
  EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(SaveFileWrite, ReadAllRefusesFilesPastItsCap) {
  // The cap is inclusive: a file of 2000 bytes is refused at 1999 and read at 2000.
  ASSERT_TRUE(FileStore::WriteDurably(Path("big.dat"), Pattern(2000, 7)));
  std::string why;
  EXPECT_FALSE(FileStore::ReadAll(Path("big.dat"), 1999, &why));
  EXPECT_NE(why.find("more than the 1999"), std::string::npos) << why;
  EXPECT_TRUE(FileStore::ReadAll(Path("big.dat"), 2000));
  EXPECT_FALSE(FileStore::ReadAll(Path("nothing.dat"), 2000, &why));
  EXPECT_NE(why.find("nothing.dat"), std::string::npos);
  EXPECT_FALSE(FileStore::ReadAll(dir.string(), 2000, &why));
  EXPECT_NE(why.find("not a regular file"), std::string::npos);
}

TEST_F(SaveFileWrite, ExistsAndRemove) {
  EXPECT_FALSE(FileStore::Exists(Path("a.dat")));
  ASSERT_TRUE(FileStore::WriteDurably(Path("a.dat"), Pattern(1, 8)));
  EXPECT_TRUE(FileStore::Exists(Path("a.dat")));
  EXPECT_FALSE(FileStore::Exists(dir.string()));  // a directory is not a file
  EXPECT_TRUE(FileStore::Remove(Path("a.dat")));
  // The second call finds nothing to remove and says so by returning false.
  EXPECT_FALSE(FileStore::Remove(Path("a.dat")));
}

}  // namespace
