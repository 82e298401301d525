#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/platform/DirectoryStorage.h"
#include "engine/platform/MemoryStorage.h"
#include "engine/platform/StorageService.h"
#include "engine/ui/WorldText.h"
#include "engine/view/ScreenLayout.h"
#include "game/player/Autopilot.h"
#include "tests/support/GameLaunch.h"

namespace {

// The sanitizer build plays the first hour only: under it three hours take most of the
// test's time limit, and the release build plays all three.
#if defined(__SANITIZE_ADDRESS__)
constexpr int minutesPlayed = 60;
#else
constexpr int minutesPlayed = 180;
#endif

// Three hours of the autopilot's play in one run, saves kept in memory, looked at every five
// minutes on a 9:16 phone, a tall 9:19.5 phone and a 3:4 tablet.
class AutopilotLabels : public GameLaunch {
 protected:
  AutopilotLabels() : GameLaunch("autopilot-labels") {}
  void SetUp() override {
    StorageService::Install(std::make_unique<MemoryStorage>());
    Autopilot::requested = true;
  }
  void TearDown() override {
    Kill();
    StorageService::Install(std::make_unique<DirectoryStorage>());
    Autopilot::requested = false;
    Screen::width = 540;
    Screen::height = 960;
  }

  // Every label shown at this size lies on the screen and off every interface element.
  int CheckLabels(glm::ivec2 size, int minute) {
    Screen::width = size.x;
    Screen::height = size.y;
    engine->Frame(launchFrame);  // lays the interface out at the size
    const ScreenLayout& layout = *ScreenLayout::Get();
    const std::vector<ScreenLayout::HudElement> hud = layout.Hud();
    const std::vector<ScreenLayout::Label> labels = layout.Labels(size);
    for (const ScreenLayout::Label& label : labels) {
      const PixelRect& r = label.rect;
      const std::string where = "minute " + std::to_string(minute) + " at " + std::to_string(size.x) + "x" +
                                std::to_string(size.y) + ": \"" + label.label->text + "\"";
      EXPECT_TRUE(r.Inside(glm::vec2(size))) << where << " leaves the screen";
      for (const ScreenLayout::HudElement& element : hud)
        EXPECT_FALSE(r.Overlaps(element.rect)) << where << " lies on " << element.name;
    }
    return static_cast<int>(labels.size());
  }
};

TEST_F(AutopilotLabels, NoLabelLeavesTheScreenOrLiesUnderTheInterfaceInThreeHours) {
  Launch();
  const glm::ivec2 sizes[] = {{540, 960}, {1170, 2532}, {768, 1024}};
  int seen = 0;
  for (int minute = 0; minute <= minutesPlayed; minute += 5) {
    for (glm::ivec2 size : sizes) seen += CheckLabels(size, minute);
    Screen::width = 540;
    Screen::height = 960;
    if (::testing::Test::HasFailure()) break;
    Frames(5 * 60 * 60);
  }
  EXPECT_GT(seen, 100) << "labels were on the screen to look at";
}

}  // namespace
