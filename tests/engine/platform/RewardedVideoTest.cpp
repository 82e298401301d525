/*
 * Runs the local rewarded video service through loading, showing, skipping, failing and resetting,
 * with a listener that writes each callback down as a string. Nothing waits on a real clock: the
 * tests step the engine by frames of 1/60 second, and callbacks arrive during those frames and not
 * inside Show. Tests clear the heard list between phases so that each comparison covers only its
 * own callbacks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalRewardedVideoService.h"

namespace {

using Strings = std::vector<std::string>;

class Listener : public RewardedVideoListener {
  PEL_IMPLEMENTS(RewardedVideoListener)

  Strings heard;
  void OnAdReady(const std::string& p) override { heard.push_back("ready:" + p); }
  void OnAdError(const std::string& m) override { heard.push_back("error:" + m); }
  void OnAdStarted(const std::string& p) override { heard.push_back("started:" + p); }
  void OnAdFinished(const std::string& p, ShowResult r) override {
    heard.push_back("finished:" + p + ":" + ShowResultName(r));
  }
  // Swapping with an empty list returns what was heard and clears it, so the next check starts
  // from nothing.
  Strings Take() {
    Strings out;
    out.swap(heard);
    return out;
  }
};

class RewardedVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Joins before Initialize, so no announcement can be missed.
    ads.AddListener(listener);
    ads.Initialize("1234567", false);
  }
  void RunSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so a product a hair under 12 for 0.2 s still
    // gives 12 frames and not 11.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Frame(1.0f / 60.0f);
  }
  void BecomeReady() {
    // The cap of 1000 frames, about 16.7 simulated seconds, keeps a service that never loads from
    // hanging the test.
    for (int i = 0; i < 1000 && !ads.IsReady("Reward"); ++i) engine.Frame(1.0f / 60.0f);
    // A failed ASSERT leaves only this helper; the calling test carries on. The Take below drops
    // the ready announcement so that callers see just the callbacks of their show.
    ASSERT_TRUE(ads.IsReady("Reward"));
    listener.Take();
  }

  // Members initialise in this order, so an engine exists before Current() is dereferenced, and
  // the listener is destroyed before the engine.
  Engine engine;
  LocalRewardedVideoService& ads = *LocalRewardedVideoService::Current();
  Listener listener;
};

TEST_F(RewardedVideoTest, AVideoIsReadyAFewSecondsAfterInitialisationAndTheIdIsNeverLogged) {
  LogCapture capture;
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_FALSE(ads.TestMode());
  EXPECT_FALSE(ads.IsReady("Reward"));
  // The two runs bracket the loading time: not ready 0.1 s before it, ready 0.1 s after it.
  RunSeconds(ads.readySeconds - 0.1f);
  EXPECT_FALSE(ads.IsReady("Reward"));
  EXPECT_TRUE(listener.heard.empty());
  RunSeconds(0.2f);
  EXPECT_TRUE(ads.IsReady("Reward"));
  EXPECT_EQ(listener.Take(), (Strings{"ready:Reward"})) << "announced once for the placement asked about";
  RunSeconds(1.0f);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_FALSE(capture.Contains("1234567"));
}

TEST_F(RewardedVideoTest, EachWayAShowEndsReachesTheListenerInOrder) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*steer)(LocalRewardedVideoService&);  // before the show
    bool skipMidway;                            // the viewer presses the stand-in's skip
    Strings heard;
  };
  const Case cases[] = {
      {"watched", [](LocalRewardedVideoService&) {}, false, {"started:Reward", "finished:Reward:finished"}},
      {"skip button", [](LocalRewardedVideoService&) {}, true, {"started:Reward", "finished:Reward:skipped"}},
      {"skipped", [](LocalRewardedVideoService& s) { s.SkipNextShow(); }, false,
       {"started:Reward", "finished:Reward:skipped"}},
      {"failed", [](LocalRewardedVideoService& s) { s.FailNextShow(); }, false, {"finished:Reward:failed"}},
  };
  ads.reloadSeconds = 8.0f;  // longer than a show, so no new video is announced inside a case
  for (const Case& c : cases) {
    BecomeReady();
    c.steer(ads);
    Time::timeScale = 0.0f;  // the game pauses while a video plays
    ads.Show("Reward");
    EXPECT_TRUE(listener.heard.empty()) << c.name << ": callbacks never come from inside Show";
    // Half the video now and half plus 0.1 s below lets an unskipped show reach its end, while the
    // skip case is cut at the midpoint.
    RunSeconds(ads.videoSeconds / 2);
    if (c.skipMidway) {
      EXPECT_TRUE(ads.IsShowing());
      EXPECT_NEAR(ads.SecondsLeft(), ads.videoSeconds / 2, 0.05f);
      ads.Skip();
    }
    RunSeconds(ads.videoSeconds / 2 + 0.1f);
    EXPECT_EQ(listener.Take(), c.heard) << c.name;
    EXPECT_FALSE(ads.IsShowing()) << c.name;
    EXPECT_FALSE(ads.IsReady("Reward")) << c.name << ": the next video still loads";
    // The ready announcement this may bring stays in the list until BecomeReady clears it for the
    // next case.
    RunSeconds(ads.reloadSeconds);
    EXPECT_TRUE(ads.IsReady("Reward")) << c.name;
    // timeScale is global and would otherwise stay at zero for the next case.
    Time::timeScale = 1.0f;
  }
}

TEST_F(RewardedVideoTest, AVideoEndsAfterItsLengthInUnscaledTime) {
  BecomeReady();
  // With scaled time stopped, only a countdown on unscaled time can reach the end of the video.
  Time::timeScale = 0.0f;
  ads.Show("Reward");
  RunSeconds(ads.videoSeconds - 0.1f);
  EXPECT_TRUE(ads.IsShowing());
  EXPECT_EQ(ads.ShowingPlacement(), "Reward");
  EXPECT_NEAR(ads.SecondsLeft(), 0.1f, 0.02f);
  EXPECT_EQ(listener.Take(), (Strings{"started:Reward"}));
  RunSeconds(0.2f);
  EXPECT_EQ(listener.Take(), (Strings{"finished:Reward:finished"}));
  Time::timeScale = 1.0f;
}

TEST_F(RewardedVideoTest, AShowThatCannotShowEndsAsFailedSoAPausedGameGoesOn) {
  ads.Show("Reward");  // initialised but nothing loaded yet
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(listener.Take(), (Strings{"finished:Reward:failed"}));
  BecomeReady();
  ads.Show("Reward");
  // The second request gives an error and no "finished", since that would tell the game that the
  // running video had ended.
  ads.Show("Reward");
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(listener.Take(), (Strings{"started:Reward", "error:a video is already showing"}));
}

TEST_F(RewardedVideoTest, WithoutFillNoVideoIsEverReadyAndServiceFaultsReachTheListener) {
  ads.SetFill(false);
  // Three times the normal loading time, so a video that was merely slow would show up as ready.
  RunSeconds(ads.readySeconds * 3);
  EXPECT_FALSE(ads.IsReady("Reward"));
  ads.ReportError("no network");
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(listener.Take(), (Strings{"error:no network"}));
  ads.SetFill(true);
  RunSeconds(ads.reloadSeconds + 0.1f);
  EXPECT_TRUE(ads.IsReady("Reward"));
}

TEST_F(RewardedVideoTest, ADestroyedListenerHearsNothingAndANewEngineStartsAfresh) {
  auto gone = std::make_unique<Listener>();
  ads.AddListener(*gone);
  // Destroyed without being removed first; the service must not call it during the show that
  // follows.
  gone.reset();
  BecomeReady();
  ads.Show("Reward");
  RunSeconds(0.1f);
  EXPECT_EQ(listener.Take(), (Strings{"started:Reward"}));

  // Resets the same service object that ads refers to, in the middle of a show.
  Engine next;
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_FALSE(ads.IsShowing());
  // One frame longer than the video would finish the interrupted show if any of it had survived.
  next.Frame(ads.videoSeconds + 1.0f);
  EXPECT_TRUE(listener.heard.empty()) << "listeners belong to the engine run they joined";
}

}  // namespace
