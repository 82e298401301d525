#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Files the tests read and write. Data comes from tests/data in the checkout; scratch folders
// go under the system temp folder, named with the pid so that two suites running at once
// (ctest -j, two checkouts on one machine) never share one.
namespace test_files {

// tests/data/<relative>.
inline std::filesystem::path DataPath(const std::string& relative) {
  return std::filesystem::path(PELMORA_TESTDATA_DIR) / relative;
}

// The bytes of tests/data/<relative>; a missing file fails the running test by name.
inline std::vector<uint8_t> DataBytes(const std::string& relative) {
  const auto path = DataPath(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "missing test data file " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "<temp>/pelmora-<tag>-<pid>-<test name>" (no test name outside a test), created empty.
inline std::filesystem::path FreshDir(const std::string& tag) {
  std::string name = "pelmora-" + tag + "-" + std::to_string(::getpid());
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    name += std::string("-") + info->test_suite_name() + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised names hold slashes
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace test_files
