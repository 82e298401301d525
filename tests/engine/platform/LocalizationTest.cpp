/*
 * Checks the static Localization table: lookup by key, replacement from JSON or from a file, and
 * refusal of faulty input. The table is shared by the whole process, so the fixture selects
 * English before and after each case. A load returns nullopt on success and a message on failure.
 * After a failure the tests look a text up again to see that the earlier table still answers.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Debug.h"
#include "engine/platform/Localization.h"
#include "tests/support/TestFiles.h"

using nlohmann::json;

namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  // Each case starts from the English table, whichever case ran before it (ctest runs them alone).
  void SetUp() override { Localization::SetLanguage("en"); }
  void TearDown() override { Localization::SetLanguage("en"); }
};

TEST_F(LocalizationTest, KeysReadTheEnglishTableAndMissingKeysComeBackAsThemselves) {
  EXPECT_EQ(Localization::Get("sound"), "Sound");
  EXPECT_EQ(Localization::Get("vibration"), "Vibration");
  EXPECT_EQ(Localization::Language(), "en");
  EXPECT_EQ(Localization::Get("no_such_key"), "no_such_key");
  EXPECT_EQ(Localization::Get(""), "");
}

TEST_F(LocalizationTest, ATableReplacesTheTextsAndABrokenOneIsRefusedWithTheReason) {
  EXPECT_EQ(Localization::LoadJson(json{{"sound", "Son"}}, "fr.json"), std::nullopt);
  EXPECT_EQ(Localization::Get("sound"), "Son");
  // A load replaces the table instead of merging into it: "vibration" is not in the new one, so
  // the key itself comes back.
  EXPECT_EQ(Localization::Get("vibration"), "vibration");

  EXPECT_EQ(Localization::LoadJson(json{{"sound", 3}}, "bad.json"), "bad.json: the text of 'sound' is not a string");
  EXPECT_EQ(Localization::LoadJson(json::array(), "list.json"),
            "list.json: a localization table must be one JSON object of key to text");
  EXPECT_EQ(Localization::Get("sound"), "Son") << "a refused table leaves the previous one";
}

// A table file read from disk is refused whole, with the file and the fault named, when it is
// not one JSON object of texts; the table before it stays.
TEST_F(LocalizationTest, ABrokenTableFileIsRefusedWithTheFaultAndTheOldTableKept) {
  const auto path = test_files::FreshDir("localization") / "table.json";
  // The repeated key needs text from disk, since a parsed json object holds each key once and can
  // no longer show the fault.
  const struct {
    const char* text;
    const char* fault;
  } cases[] = {
      {R"({"sound": "Son", "sound": "Bruit"})", "the key \"sound\" is given twice in one object"},
      {R"({"sound": "Son",)", "not valid JSON"},
      {R"({"sound": ["Son"]})", "the text of 'sound' is not a string"},
  };
  for (const auto& c : cases) {
    // The temporary stream truncates the file and closes at the end of the statement, so the text
    // is on disk before LoadFile reads it.
    std::ofstream(path) << c.text;
    const auto error = Localization::LoadFile(path.string());
    ASSERT_TRUE(error.has_value()) << c.text;
    // rfind from position 0 returns 0 only when the message starts with the path.
    EXPECT_EQ(error->rfind(path.string() + ": ", 0), 0u) << *error;
    EXPECT_NE(error->find(c.fault), std::string::npos) << *error;
    EXPECT_EQ(Localization::Get("sound"), "Sound") << c.text;
  }
  // A good file after three refusals shows that they do not block a later load.
  std::ofstream(path) << R"({"sound": "Son"})";
  EXPECT_EQ(Localization::LoadFile(path.string()), std::nullopt);
  EXPECT_EQ(Localization::Get("sound"), "Son");
}

TEST_F(LocalizationTest, AMissingLanguageIsLoggedAndKeepsTheCurrentTable) {
  LogCapture capture;
  EXPECT_FALSE(Localization::SetLanguage("xx"));
  EXPECT_TRUE(capture.Contains("localization/xx.json: cannot open the localization table"));
  EXPECT_EQ(Localization::Get("sound"), "Sound");
  EXPECT_EQ(Localization::Language(), "en");
}

}  // namespace
