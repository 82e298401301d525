/*
 * Checks what the analytics manager sends to its social, attribution and statistics services by
 * reading the lines they leave in the shared sink, each a JSON object. Start-up calls are written
 * by the first frame, so tests about single events run a frame and then reset the sink before they
 * log. The events themselves are looked for right after the call, without another frame.
 */
#include <gtest/gtest.h>

#include "engine/platform/AttributionService.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/platform/StatisticsService.h"
#include "tests/game/services/AdsFixture.h"

namespace {

using Names = std::vector<std::string>;

class AnalyticsManagerTest : public AdsFixture {
 protected:
  // Parses each logged line and counts those matching both service and call, since the start of
  // the sink, or its last reset.
  static int Calls(const std::string& service, const std::string& call) {
    int count = 0;
    for (const std::string& text : AnalyticsSink::Lines()) {
      const auto line = nlohmann::json::parse(text);
      if (line["service"] == service && line["call"] == call) ++count;
    }
    return count;
  }
};

TEST_F(AnalyticsManagerTest, StartsTheThreeServicesOnceAndSurvivesSceneLoads) {
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(AnalyticsManager::_Instance, analytics);
  EXPECT_EQ(Calls("social", "initialize"), 1);
  EXPECT_EQ(Calls("social", "activateApp"), 1);
  EXPECT_EQ(Calls("attribution", "initialize"), 1);
  EXPECT_EQ(Calls("attribution", "start"), 1);
  EXPECT_EQ(Calls("statistics", "start"), 1);
  EXPECT_TRUE(AttributionService::Get().IsStarted());
  EXPECT_TRUE(StatisticsService::Get().IsStarted());
  // The manager must outlive the scene it was created in, with the instance still pointing at the
  // same object.
  engine.UnloadScene();
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(AnalyticsManager::_Instance, analytics);
}

TEST_F(AnalyticsManagerTest, ASecondManagerRemovesItselfAndStartsNothing) {
  engine.Frame(1.0f / 60.0f);
  Node* duplicate = engine.CreateNode("Analytics");
  duplicate->AddComponent<AnalyticsManager>();
  // The handle turns false once the node is destroyed, so the removal can be tested without
  // touching a dangling pointer.
  const Ref<Node> handle(duplicate);
  Run(0.1f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(AnalyticsManager::_Instance, analytics);
  // One initialize and one activateApp, both from the first manager; a second start would raise
  // the sum.
  EXPECT_EQ(Calls("social", "initialize") + Calls("social", "activateApp"), 2);
  EXPECT_EQ(Calls("statistics", "start"), 1);
}

TEST_F(AnalyticsManagerTest, StartsStatisticsAtInfoLevelAndNeverWritesAKey) {
  engine.Frame(1.0f / 60.0f);
  analytics->Log_Event_All("Open_Barn", "key", "value");
  for (const std::string& line : AnalyticsSink::Lines()) {
    EXPECT_EQ(line.find("local-dev-key"), std::string::npos) << line;
    EXPECT_EQ(line.find("local-api-key"), std::string::npos) << line;
    EXPECT_EQ(line.find(analytics->otherPlatformApiKey), std::string::npos) << line;
  }
  EXPECT_EQ(analytics->otherPlatformApiKey, ServiceSettings::statsOtherApiKey);
  // Starts as false, so the test also fails when no statistics start was logged at all.
  bool infoStart = false;
  for (const std::string& text : AnalyticsSink::Lines()) {
    const auto line = nlohmann::json::parse(text);
    if (line["service"] == "statistics" && line["call"] == "start") infoStart = line["logLevel"] == "info";
  }
  EXPECT_TRUE(infoStart);
}

TEST_F(AnalyticsManagerTest, AnEventGoesToBothServicesAsABareName) {
  engine.Frame(1.0f / 60.0f);
  AnalyticsSink::Reset();
  analytics->Log_Event_All("Open_Barn", "key", "value");
  ASSERT_EQ(AnalyticsSink::Lines().size(), 2u);
  // The order is fixed: the social line comes first, the statistics line second.
  const auto social = nlohmann::json::parse(AnalyticsSink::Lines()[0]);
  const auto stats = nlohmann::json::parse(AnalyticsSink::Lines()[1]);
  EXPECT_EQ(social["service"], "social");
  EXPECT_EQ(social["name"], "Open_Barn");
  EXPECT_TRUE(social["valueToSum"].is_null());
  EXPECT_TRUE(social["parameters"].empty());
  EXPECT_EQ(stats["service"], "statistics");
  EXPECT_EQ(stats["name"], "Open_Barn");
  EXPECT_TRUE(stats["parameters"].empty());
  // The closing quote matters: the search finds a passed "value" but not the field valueToSum,
  // which is there in any case.
  EXPECT_EQ(AnalyticsSink::Lines()[0].find("value\""), std::string::npos);
}

TEST_F(AnalyticsManagerTest, OneParameterReachesBothServices) {
  engine.Frame(1.0f / 60.0f);
  AnalyticsSink::Reset();
  analytics->LogWithOneParameter("Level", "world", "2");
  const auto social = nlohmann::json::parse(AnalyticsSink::Lines().at(0));
  const auto stats = nlohmann::json::parse(AnalyticsSink::Lines().at(1));
  EXPECT_EQ(social["parameters"]["world"], "2");
  EXPECT_EQ(stats["parameters"]["world"], "2");
}

TEST_F(AnalyticsManagerTest, ARankUpSendsRankUpToBothServicesOnce) {
  engine.Frame(1.0f / 60.0f);
  GameMaster::rank = 2;
  // One point short of the next rank: adding 1 reaches 100 and lifts rank 2 to 3. The second
  // point, added after the reset, crosses no threshold and must log nothing.
  GameMaster::rankProgress = 99;
  AnalyticsSink::Reset();
  controller->AddRankProgress(1);
  EXPECT_EQ(GameMaster::rank, 3);
  EXPECT_EQ(Events("social"), (Names{"RankUp"}));
  EXPECT_EQ(Events("statistics"), (Names{"RankUp"}));
  AnalyticsSink::Reset();
  controller->AddRankProgress(1);
  EXPECT_TRUE(Events("social").empty()) << "no event without a rank-up";
}

}  // namespace
