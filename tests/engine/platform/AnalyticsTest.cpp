/*
 * Drives the social, attribution and statistics services and checks the JSON lines they leave in
 * analytics.jsonl and in AnalyticsSink's memory. The fixture points the global
 * Application::persistentDataPath at a fresh folder for each case and puts the old value back
 * afterwards. A case makes its service calls first, then reads the file as raw text with FileLines
 * or as parsed records with Calls. Together the cases cover the record format, appending across
 * engines, the size limit, and a destination that is unwritable or absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/AttributionService.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/platform/SocialEventService.h"
#include "engine/platform/StatisticsService.h"
#include "engine/platform/StorageService.h"
#include "tests/support/TestFiles.h"

using nlohmann::json;

namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  // The engine member is already constructed when this runs, so the cases rely on the data path
  // being read after the engine exists.
  void SetUp() override {
    dir = test_files::FreshDir("analytics");
    savedDataPath = Application::persistentDataPath;
    Application::persistentDataPath = dir.string();
  }
  void TearDown() override {
    Application::persistentDataPath = savedDataPath;
    std::filesystem::remove_all(dir);
  }
  // A file that cannot be opened gives an empty list, because the first getline fails. The case
  // without a data directory depends on that.
  std::vector<std::string> FileLines() const {
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Each line without its time stamp.
  std::vector<json> Calls() const {
    std::vector<json> calls;
    // A line that is not valid JSON makes parse throw, which fails the calling test. The time is
    // checked for presence and then dropped, since its value differs from run to run.
    for (const auto& line : FileLines()) {
      json j = json::parse(line);
      EXPECT_TRUE(j.contains("time"));
      j.erase("time");
      calls.push_back(j);
    }
    return calls;
  }

  std::filesystem::path dir;
  std::string savedDataPath;
  Engine engine;
};

TEST_F(AnalyticsTest, EveryCallOfTheThreeServicesBecomesOneJsonLineWithoutTheKeys) {
  // Capturing starts before the first service call, so the key search at the end also covers what
  // initialization logs.
  LogCapture capture;
  SocialEventService& social = SocialEventService::Get();
  EXPECT_FALSE(social.IsInitialized());
  // The callback makes a recorded call of its own. The expected list has "initialize" before
  // "activateApp", which pins that order.
  social.Initialize([&] { social.ActivateApp(); });
  EXPECT_TRUE(social.IsInitialized());
  AttributionService::Get().Initialize(ServiceSettings::attributionDevKey, "");
  AttributionService::Get().Start();
  StatisticsService::Builder().WithLogLevel(StatisticsService::LogLevel::info).Build(ServiceSettings::statsApiKey);
  EXPECT_TRUE(StatisticsService::Get().IsStarted());
  social.LogAppEvent("RankUp", std::nullopt, {});
  StatisticsService::Get().LogEvent("RankUp");
  // 2.5 is exact in both float and double, so the value compares equal after its trip through JSON
  // text.
  social.LogAppEvent("Bonus", 2.5f, {{"kind", std::string("dog")}, {"count", 3}});
  StatisticsService::Get().LogEvent("Bonus", {{"kind", "dog"}});

  // Records are in call order. Inside a record the order of keys does not matter, because json
  // objects compare by content: "kind" is passed before "count" above and listed after it here.
  const std::vector<json> expected = {
      {{"service", "social"}, {"call", "initialize"}},
      {{"service", "social"}, {"call", "activateApp"}},
      {{"service", "attribution"}, {"call", "initialize"}, {"appId", ""}, {"keyGiven", true}},
      {{"service", "attribution"}, {"call", "start"}},
      {{"service", "statistics"}, {"call", "start"}, {"logLevel", "info"}, {"keyGiven", true}},
      {{"service", "social"}, {"call", "logAppEvent"}, {"name", "RankUp"}, {"valueToSum", nullptr},
       {"parameters", json::object()}},
      {{"service", "statistics"}, {"call", "logEvent"}, {"name", "RankUp"}, {"parameters", json::object()}},
      {{"service", "social"}, {"call", "logAppEvent"}, {"name", "Bonus"}, {"valueToSum", 2.5},
       {"parameters", {{"count", 3}, {"kind", "dog"}}}},
      {{"service", "statistics"}, {"call", "logEvent"}, {"name", "Bonus"}, {"parameters", {{"kind", "dog"}}}},
  };
  EXPECT_EQ(Calls(), expected);
  // Compares raw text, so the copy in memory must match the file down to the time stamps.
  EXPECT_EQ(AnalyticsSink::Lines(), FileLines());

  // Searches the whole file rather than chosen fields, so a key is found wherever it was written.
  std::ifstream in(dir / "analytics.jsonl");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* secret : {ServiceSettings::attributionDevKey, ServiceSettings::statsApiKey, ServiceSettings::adsGameId}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << "a service key reached the analytics file";
    EXPECT_FALSE(capture.Contains(secret)) << "a service key reached the log";
  }
}

TEST_F(AnalyticsTest, LinesAreAppendedToWhatEarlierRunsWrote) {
  StatisticsService::Get().LogEvent("First");
  // The fixture's engine is still alive, yet the services now answer for the new one: not started
  // and with no lines in memory. Only the file carries "First" over.
  Engine nextRun;
  EXPECT_FALSE(StatisticsService::Get().IsStarted()) << "a new engine starts the services afresh";
  EXPECT_TRUE(AnalyticsSink::Lines().empty());
  StatisticsService::Get().LogEvent("Second");
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0]["name"], "First");
  EXPECT_EQ(Calls()[1]["name"], "Second");
}

// Past the limit the file starts afresh and the one before is kept, also across runs.
TEST_F(AnalyticsTest, AFileGrownPastItsLimitBecomesThePreviousOne) {
  // The limit is static and outlives the engine, so it has to be put back for later cases.
  const size_t savedLimit = AnalyticsSink::fileLimit;
  AnalyticsSink::fileLimit = 400;
  for (int i = 0; i < 12; ++i) StatisticsService::Get().LogEvent("Event" + std::to_string(i));
  // file_size throws for a missing file, so these checks also require that both files exist.
  const auto size = [&](const char* name) { return std::filesystem::file_size(dir / name); };
  EXPECT_LE(size("analytics.jsonl"), 400u);
  EXPECT_LE(size("analytics.jsonl.prev"), 400u);
  // Neither file exceeds 400 bytes, so a sum above 400 shows that the older lines were kept.
  EXPECT_GT(size("analytics.jsonl") + size("analytics.jsonl.prev"), 400u);
  EXPECT_EQ(Calls().back()["name"], "Event11");

  // 500 characters and a newline make 501 bytes, already over the limit of 400, so the next
  // engine's first event has to start a new file.
  std::ofstream(dir / "analytics.jsonl", std::ios::app) << std::string(500, 'x') << "\n";  // an earlier run's
  Engine nextRun;
  StatisticsService::Get().LogEvent("AfterRestart");
  // Restored before the ASSERT below, which would return early on failure and skip it.
  AnalyticsSink::fileLimit = savedLimit;
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0]["name"], "AfterRestart");
  EXPECT_GT(size("analytics.jsonl.prev"), 500u);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsReportedOnceAndEventsStillCount) {
  // A folder of that name makes opening the file for writing fail for both events, while only one
  // message may be logged.
  std::filesystem::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
  LogCapture capture;
  SocialEventService::Get().LogAppEvent("A", std::nullopt, {});
  SocialEventService::Get().LogAppEvent("B", std::nullopt, {});
  EXPECT_EQ(capture.Count("Analytics: cannot write"), 1);
  EXPECT_EQ(AnalyticsSink::Lines().size(), 2u);
}

TEST_F(AnalyticsTest, WithoutADataDirectoryEventsStayInMemory) {
  Application::persistentDataPath.clear();
  StatisticsService::Get().LogEvent("RankUp");
  EXPECT_FALSE(StorageService::Get().IsAvailable());
  EXPECT_EQ(AnalyticsSink::Lines().size(), 1u);
  EXPECT_TRUE(FileLines().empty());
}

}  // namespace
