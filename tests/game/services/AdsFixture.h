#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/LocalRewardedVideoService.h"
#include "engine/ui/Button.h"
#include "game/harvest/PowerUpManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RVButton.h"
#include "tests/game/ui/HudFixture.h"

// The HUD scene with the ads manager, the analytics manager and one ad button on the
// canvas. The local video service readies a video 2 s after start and plays it for 5 s.
class AdsFixture : public HudFixture {
 protected:
  AdvertisementManager* ads = nullptr;
  AnalyticsManager* analytics = nullptr;
  Button* adButton = nullptr;

  void SetUp() override {
    HudFixture::SetUp();
    ResetManagers();
    analytics = engine.CreateNode("Analytics")->AddComponent<AnalyticsManager>();
    ads = engine.CreateNode("Ads")->AddComponent<AdvertisementManager>();
    adButton = AddAdButton("AdButton");
  }

  void TearDown() override {
    ResetManagers();
    HudFixture::TearDown();
  }

  static void ResetManagers() {
    AdvertisementManager::ResetStatics();
    AnalyticsManager::ResetStatics();
    PowerUpManager::ResetStatics();
  }

  Button* AddAdButton(const std::string& name, bool active = true) {
    Node* n = engine.CreateNode(name);
    n->SetActive(active);
    n->AddComponent<UIRect>();
    Button* button = n->AddComponent<Button>();
    n->AddComponent<RVButton>();
    return button;
  }

  static LocalRewardedVideoService& Video() { return *LocalRewardedVideoService::Current(); }

  // Past the first readiness check that finds a video (3 s of game time).
  void RunUntilReady() {
    Run(3.0f + 1.0f / 60.0f);
    ASSERT_TRUE(ads->isReady);
  }

  // Frames until the video service has nothing showing and no result is pending.
  void WatchToTheEnd() {
    for (int i = 0; i < 60 * 10 && (Video().IsShowing() || Time::timeScale == 0.0f); ++i) engine.Frame(1.0f / 60.0f);
  }

  // Event names logged by the given service ("social" or "statistics"), in order.
  static std::vector<std::string> Events(const std::string& service) {
    std::vector<std::string> names;
    for (const std::string& text : AnalyticsSink::Lines()) {
      const auto line = nlohmann::json::parse(text);
      if (line["service"] == service && (line["call"] == "logAppEvent" || line["call"] == "logEvent"))
        names.push_back(line["name"]);
    }
    return names;
  }
};
