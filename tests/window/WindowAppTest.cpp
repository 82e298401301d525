/*
 * Runs the window application as a user would meet it: SDL events go into the queue, frames are
 * run, and the checks look at the pointer and keys, the frame count, the files written and the
 * sound. Input cases push their events just before the frame that should read them and use the
 * fixture's app. Cases about limits, quitting and the final screenshot replace that app through
 * Reopen and hand control to its own Run loop. Files go to a temporary directory that lasts for
 * one case.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/window/AudioOutput.h"
#include "engine/render/PngFile.h"
#include "tests/window/WindowTestSupport.h"

namespace {

namespace fs = std::filesystem;

class WindowAppTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    dir = fs::temp_directory_path() / ("pelmora-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Application::persistentDataPath = dir.string();
    // SDL's queue belongs to the whole process, so events left by an earlier case or by opening
    // the window would otherwise reach this case's first frame.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    WindowTest::TearDown();
    // The path is static and outlives the case; left set, it would name the directory removed
    // below.
    Application::persistentDataPath.clear();
    fs::remove_all(dir);
  }
  // A fresh app with the given limits over the fixture's engine.
  void Reopen(WindowApp::Options options) {
    // Closes the old app first; the assignment below would otherwise build the new one while the
    // old was still open.
    app.reset();
    options.fixedStep = true;
    options.sound = false;
    app = std::make_unique<WindowApp>(*engine, options);
    std::string error;
    EXPECT_TRUE(app->Open(&error)) << error;
  }
  int RunApp(WindowApp::Options options) {
    Reopen(options);
    return app->Run();
  }
  // A failed ASSERT returns from Push alone, and the calling case runs on.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window from its top left, where the mouse
  // events above use pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }

  fs::path dir;
};

// A one-off component that asks for a screenshot in its first Update.
class ShotTaker : public Component {
  PEL_COMPONENT(ShotTaker, Component)
  void Update() override {
    // The bare file name is resolved against Application::persistentDataPath, so the picture lands
    // in the fixture's directory.
    if (!taken) Application::CaptureScreenshot("shot.png");
    taken = true;
  }
  bool taken = false;
};

TEST_F(WindowAppTest, TheScreenshotIsAPngOfTheLastFrameTheRightWayUp) {
  AddCamera({0, 0, 0}, {0, 0, 0}, {0.5f, 0.8f, 1.0f, 1.0f});
  AddMesh("box", {0, -6, 20}, {100, 1, 100}, {0.2f, 0.7f, 0.2f, 1.0f});  // ground in the lower half
  WindowApp::Options options;
  options.frameLimit = 3;
  options.screenshotPath = (dir / "last.png").string();
  EXPECT_EQ(RunApp(options), 0);
  EXPECT_EQ(app->FramesRun(), 3);

  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which the steps of 4 bytes per pixel below
  // rely on.
  unsigned char* png = stbi_load(options.screenshotPath.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  const unsigned char* top = png;                               // first row of the file
  const unsigned char* bottom = png + size_t(w) * (h - 1) * 4;  // last row
  EXPECT_GT(top[2], top[1]) << "sky above";
  EXPECT_GT(bottom[1], bottom[2]) << "ground below";
  EXPECT_EQ(top[3], 255);
  stbi_image_free(png);
}

TEST_F(WindowAppTest, CaptureScreenshotWritesAtTheEndOfThatFrame) {
  engine->CreateNode("Shooter")->AddComponent<ShotTaker>();
  RunFrames(1);
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

TEST_F(WindowAppTest, AScreenshotThatCannotBeWrittenIsReported) {
  RunFrames(1);
  std::string error;
  // Nothing creates the "missing" directory, so the file cannot be opened, and the error has to
  // name it.
  EXPECT_FALSE(WritePng((dir / "missing" / "x.png").string(), app->GetRenderer().ReadPixels(), Size(), &error));
  EXPECT_NE(error.find("x.png"), std::string::npos);
}

TEST_F(WindowAppTest, RunStopsAtTheFrameOrGameTimeLimit) {
  WindowApp::Options options;
  options.frameLimit = 7;
  RunApp(options);
  EXPECT_EQ(app->FramesRun(), 7);
  // Lifts the frame limit so that game time alone ends the run: 0.5 s at the fixed step of 1/60 s
  // is 30 frames.
  options.frameLimit = -1;
  options.secondsLimit = 0.5;
  RunApp(options);
  EXPECT_EQ(app->FramesRun(), 30);
}

TEST_F(WindowAppTest, ClosingTheWindowOrEscapeQuits) {
  for (SDL_Event event : {SDL_Event{SDL_QUIT}, Key(SDL_KEYDOWN, SDLK_ESCAPE)}) {
    // The flag is static: without the reset, the Escape round would pass on what the closed window
    // left behind.
    Application::quitRequested = false;
    Reopen({});
    Push(event);
    app->Run();
    EXPECT_TRUE(Application::quitRequested);
    EXPECT_EQ(app->FramesRun(), 1);
  }
}

TEST_F(WindowAppTest, TheMouseDrivesThePointerInScreenPixelsFromTheBottomLeft) {
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  RunFrames(1);
  EXPECT_TRUE(Input::GetPointerDown());
  // SDL counts y from the top and Input from the bottom: 960 - 200 = 760.
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 760));
  Push(Mouse(SDL_MOUSEBUTTONUP, 120, 220));
  RunFrames(1);
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(120, 740));
}

TEST_F(WindowAppTest, OnlyTheFirstFingerSteersThePointer) {
  Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  RunFrames(1);
  EXPECT_TRUE(Input::GetPointerDown());
  // x is 0.5 * 540 = 270, and y is flipped: (1 - 0.25) * 960 = 720. Finger 8, which came down
  // later, must not move it.
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(270, 720));
  // Lifting the second finger must neither release the pointer nor stop finger 7 from moving it.
  Push(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  Push(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  RunFrames(1);
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_FALSE(Input::GetPointerUp());
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(135, 480));
  Push(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  RunFrames(1);
  EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(WindowAppTest, KeysReachInputByName) {
  Push(Key(SDL_KEYDOWN, SDLK_m));
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown("M"));
  // The release of M and the press of F1 share one frame, and both must get through.
  Push(Key(SDL_KEYUP, SDLK_m));
  Push(Key(SDL_KEYDOWN, SDLK_F1));
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyUp("M"));
  EXPECT_TRUE(app->OverlayVisible()) << "F1 shows the overlay";
}

TEST_F(WindowAppTest, SoundPlaysThroughADeviceOrSdlsDummyDriver) {
  // No driver named: a machine without sound falls back to the dummy driver.
  const char* named = std::getenv("SDL_AUDIODRIVER");
  // Copied, because the pointer from getenv may not survive the unsetenv below.
  const std::string saved = named ? named : "";
  ::unsetenv("SDL_AUDIODRIVER");
  AudioMixer& mixer = AudioSystem::Get()->Mixer();
  {
    // The inner scope ends the output's life before the mixer is checked again: its destructor has
    // to detach the device.
    AudioOutput output;
    EXPECT_TRUE(output.Open(mixer));
    EXPECT_TRUE(mixer.IsDeviceDriven());
    const auto tone = std::make_shared<const AudioClip>("test_tone", std::vector<float>(4410, 0.1f));
    const auto voice = mixer.Start({tone, 1.0f, 1.0f, true});
    // The device pulls sound in its own time, so this polls for up to 200 * 10 ms = 2 s and stops
    // once the voice has moved.
    for (int i = 0; i < 200 && mixer.Position(voice) == 0.0; ++i) SDL_Delay(10);
    EXPECT_GT(mixer.Position(voice), 0.0) << "the device pulls the mix (" << output.DriverName() << ")";
  }
  EXPECT_FALSE(mixer.IsDeviceDriven());
  // Puts the driver back for the cases that follow in this process; if none was named, the
  // variable stays unset.
  if (!saved.empty()) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

}  // namespace
