/*
 * Checks where the game looks for its content: first in share/pelmora next to the bin folder, then
 * in the source tree. A folder counts as content when it holds scenes/build.json, and the first
 * such folder is chosen.
 */
#include "engine/platform/ContentFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

TEST(ContentFolder, AnInstalledGameLooksBesideItselfBeforeTheSourceTree) {
  const auto folders = ContentFolder::Candidates("/opt/pelmora/bin/");
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], "/opt/pelmora/share/pelmora");
  EXPECT_EQ(folders[1], PELMORA_CONTENT_DIR);
  EXPECT_EQ(ContentFolder::Candidates(""), std::vector<std::string>{PELMORA_CONTENT_DIR});
  EXPECT_TRUE(ContentFolder::HoldsContent(PELMORA_CONTENT_DIR));
}

TEST(ContentFolder, TheFirstFolderWithScenesWinsAndNoneNamesEveryFolderTried) {
  const fs::path dir = test_files::FreshDir("content");
  fs::create_directories(dir / "empty");
  fs::create_directories(dir / "full" / "scenes");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // search.
  std::ofstream(dir / "full" / "scenes" / "build.json") << "[]";
  const std::string empty = (dir / "empty").string(), full = (dir / "full").string();

  std::string error;
  // The trailing slash is dropped from the answer, which equals full and not full + "/".
  EXPECT_EQ(ContentFolder::FirstWithContent({empty, full + "/"}, &error), full);
  EXPECT_EQ(ContentFolder::FirstWithContent({empty, (dir / "missing").string()}, &error), std::nullopt);
  EXPECT_EQ(error, "no game content found (looked for scenes/build.json in " + empty + ", " + (dir / "missing").string() + ")");
  fs::remove_all(dir);
}

}  // namespace
