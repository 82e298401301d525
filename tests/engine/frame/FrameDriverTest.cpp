/*
 * Runs a FrameDriver with and without a drawing backend and checks when it stops, what it asks of
 * the presenter and which exit code it returns. Keys, screenshot requests and signals are raised
 * beforehand, and the next tick or the finish acts on them. The driver works through global state
 * in Application, Input and Screen, so the tests reset what they change there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/frame/FrameDriver.h"
#include "engine/frame/FramePresenter.h"
#include "engine/frame/QuitSignals.h"
#include "engine/input/Input.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr float frame = 1.0f / 60.0f;

// A limit of -1 is no limit, while 0 frames is a real limit that runs nothing.
FrameDriver::Settings Limits(int frames, double seconds = -1.0, std::string screenshot = {}) {
  return {frames, seconds, std::move(screenshot), true};
}

// Counts what the driver asks of a drawing backend.
class CountingPresenter : public FramePresenter {
 public:
  // Differs from the 540 by 960 that the tests restore, so a Screen that was not updated shows up.
  glm::ivec2 DrawableSize() const override { return {300, 500}; }
  void Draw(Engine&, const std::vector<std::string>& overlayLines) override {
    ++draws;
    lastOverlay = overlayLines;
  }
  void Show() override { ++shows; }
  // A few bytes are enough, as the tests only check that a file was written.
  std::vector<uint8_t> ScreenshotPng(Engine&) override {
    ++shots;
    return {0x89, 'P', 'N', 'G'};
  }
  std::vector<std::string> OverlayDetails() const override { return {"details"}; }

  int draws = 0, shows = 0;
  std::vector<std::string> lastOverlay;
  int shots = 0;
};

class FrameDriverTest : public ::testing::Test {
 protected:
  // The quit flag and exit code are global; a quit left over from one test would stop the next
  // driver.
  void SetUp() override {
    Application::quitRequested = false;
    Application::exitCode = 0;
    dir = test_files::FreshDir("frame");
    Application::persistentDataPath = dir.string();
  }
  void TearDown() override {
    Application::quitRequested = false;
    Application::exitCode = 0;
    Application::persistentDataPath.clear();
    fs::remove_all(dir);
  }
  Engine engine;
  fs::path dir;
};

TEST_F(FrameDriverTest, StopsAtTheFrameOrGameTimeLimit) {
  FrameDriver byFrames(engine, Limits(7));
  byFrames.RunHeadless(frame);
  EXPECT_EQ(byFrames.FramesRun(), 7);
  // Half a second of game time at 1/60 s a frame is 30 frames.
  FrameDriver bySeconds(engine, Limits(-1, 0.5));
  bySeconds.RunHeadless(frame);
  EXPECT_EQ(bySeconds.FramesRun(), 30);
  FrameDriver none(engine, Limits(0));
  none.RunHeadless(frame);
  EXPECT_EQ(none.FramesRun(), 0);
}

TEST_F(FrameDriverTest, EscapeQuitsAndF1TogglesTheOverlayInTheFrameTheyArePressed) {
  CountingPresenter presenter;
  FrameDriver driver(engine, {});
  driver.SetPresenter(&presenter);
  Input::PushKey("F1", true);
  driver.Tick(frame);
  EXPECT_TRUE(driver.OverlayVisible());
  // F1 was never released, yet the overlay is still there in this second frame: a held key toggles
  // once.
  driver.Tick(frame);
  ASSERT_EQ(presenter.lastOverlay.size(), 2u) << "the frame line and the presenter's details";
  EXPECT_EQ(presenter.lastOverlay[1], "details");
  Input::PushKey("escape", true);
  driver.Tick(frame);
  EXPECT_FALSE(driver.Running());
  // The frame in which Escape arrives is still drawn and shown, which makes three.
  EXPECT_EQ(presenter.draws, 3);
  EXPECT_EQ(presenter.shows, 3);
}

TEST_F(FrameDriverTest, APageThatCannotCloseItselfIgnoresEscape) {
  FrameDriver::Settings settings = Limits(-1);
  settings.escapeQuits = false;
  FrameDriver driver(engine, settings);
  Input::PushKey("Escape", true);
  driver.Tick(frame);
  EXPECT_TRUE(driver.Running());
}

TEST_F(FrameDriverTest, FinishTakesTheLastScreenshotAndRunsTheQuitHandlersOnce) {
  CountingPresenter presenter;
  FrameDriver driver(engine, Limits(2, -1.0, (dir / "last.png").string()));
  driver.SetPresenter(&presenter);
  int quits = 0;
  Application::AddQuitHandler([&] { ++quits; });
  EXPECT_EQ(driver.RunHeadless(frame), 0);
  // Finishing again after the run must repeat neither the screenshot nor the quit handlers; both
  // counts stay at one.
  EXPECT_EQ(driver.Finish(), 0);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(presenter.shots, 1);
  EXPECT_TRUE(fs::exists(dir / "last.png"));
}

// A logout, Ctrl-C or a closed terminal: the frame under way ends, the quit handlers run
// (the game's quit save) and the exit code says which signal it was.
TEST_F(FrameDriverTest, AQuitSignalEndsTheRunThroughTheQuitHandlers) {
  QuitSignals::Install();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // Clears the signal of the round before, which would otherwise end this driver at once.
    QuitSignals::Forget();
    Application::exitCode = 0;
    FrameDriver driver(engine, Limits(-1));
    int quits = 0;
    Application::AddQuitHandler([&] { ++quits; });
    driver.Tick(frame);
    // The handler has run by the time raise returns, so the driver can be asked straight away.
    std::raise(signal);
    QuitSignals::Install();  // each signal is handled once; the next one would end the test
    EXPECT_FALSE(driver.Running()) << signal;
    // The shell convention for a run ended by a signal: 143 for SIGTERM (15), 130 for SIGINT (2),
    // 129 for SIGHUP (1).
    EXPECT_EQ(driver.Finish(), 128 + signal);
    EXPECT_EQ(quits, 1) << signal;
  }
  QuitSignals::Forget();
  Application::exitCode = 0;
  // Gives the signals back their default action, so that Ctrl-C ends the test program again.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}

TEST_F(FrameDriverTest, ScreenshotsOfTheGameLandInTheDataFolderAndScreenSizeFollowsTheSurface) {
  CountingPresenter presenter;
  FrameDriver driver(engine, {});
  driver.SetPresenter(&presenter);
  // A bare file name is taken relative to persistentDataPath, and the file is there once the tick
  // is over.
  Application::CaptureScreenshot("shot.png");
  driver.Tick(frame);
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  EXPECT_EQ(Screen::width, 300);
  EXPECT_EQ(Screen::height, 500);
  // TearDown does not touch Screen, so the usual size is put back here.
  Screen::width = 540;
  Screen::height = 960;
}

TEST_F(FrameDriverTest, AScreenshotAskedOfAHeadlessRunFails) {
  // Headless: nothing is drawn, so nothing can be written.
  FrameDriver driver(engine, Limits(1, -1.0, (dir / "x.png").string()));
  // The frame itself runs; the missing screenshot alone turns the exit code to 1.
  EXPECT_EQ(driver.RunHeadless(frame), 1);
}

}  // namespace
