/*
 * Checks the folding settings menu: its tints, the sound volume, the order of its scale animations
 * and the time after which it folds by itself. Build makes the menu and runs its first frame, Open
 * taps it and waits until the animations are over, and the tests then run frames up to just before
 * and just after a deadline. The sound and vibration choices live in static GameMaster flags,
 * which the menu reads at the start and flips on a tap.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/ui/SettingIcon.h"
#include "tests/game/ui/HudFixture.h"

namespace {

const glm::vec4 on{0.3f, 0.8f, 0.4f, 1.0f};
const glm::vec4 off{0.6f, 0.6f, 0.6f, 1.0f};

// The settings menu on the HUD canvas: the settings button at scale 1, the two toggles at 0.
class SettingIconTest : public HudFixture {
 protected:
  SettingIcon* menu = nullptr;

  void SetUp() override { HudFixture::SetUp(); }

  // Each test calls this itself instead of leaving it to SetUp, so it can set the saved flags or
  // the volume before the menu's first frame applies them.
  void Build() {
    Node* root = windows->node->CreateChild("Settings");
    menu = root->AddComponent<SettingIcon>();
    menu->onColor = on;
    menu->offColor = off;
    menu->settingIcon = root->CreateChild("SettingButton");
    menu->vibIcon = root->CreateChild("VibrationButton");
    menu->sfxIcon = root->CreateChild("SoundButton");
    menu->vibIcon->SetLocalScale(glm::vec3(0.0f));
    menu->sfxIcon->SetLocalScale(glm::vec3(0.0f));
    menu->vibrate = AddImage(menu->vibIcon.Get(), "Image", {100.0f, 100.0f});
    menu->sfx = AddImage(menu->sfxIcon.Get(), "Image", {100.0f, 100.0f});
    engine.Frame(1.0f / 60.0f);
  }

  void Open() {
    menu->OnSettingTap();
    // Covers the shrinking of the button and the growing of the toggles after it. Tests that add
    // up times must count these 0.7 s as time the menu is open.
    Run(0.7f);
  }
  // The exact comparison holds only when the animations have ended; halfway through, both this and
  // ShowsFolded are false.
  bool ShowsOpen() const {
    return menu->settingIcon->LocalScale() == glm::vec3(0.0f) && menu->vibIcon->LocalScale() == glm::vec3(1.0f) &&
           menu->sfxIcon->LocalScale() == glm::vec3(1.0f);
  }
  bool ShowsFolded() const {
    return menu->settingIcon->LocalScale() == glm::vec3(1.0f) && menu->vibIcon->LocalScale() == glm::vec3(0.0f) &&
           menu->sfxIcon->LocalScale() == glm::vec3(0.0f);
  }
};

TEST_F(SettingIconTest, ANewGameTintsBothTogglesOnAndPlaysSound) {
  // Starts from a volume that is neither on nor off, so the 1 found below must have been written
  // by the menu.
  AudioListener::volume = 0.25f;
  Build();
  EXPECT_EQ(menu->vibrate->color, on);
  EXPECT_EQ(menu->sfx->color, on);
  EXPECT_EQ(AudioListener::volume, 1.0f);
}

TEST_F(SettingIconTest, ASavedMuteIsSilentAndTintedOffFromTheFirstFrame) {
  GameMaster::sfx = false;
  Build();
  EXPECT_EQ(menu->sfx->color, off);
  EXPECT_EQ(menu->vibrate->color, on);
  EXPECT_EQ(AudioListener::volume, 0.0f);
}

TEST_F(SettingIconTest, TheSettingsButtonShrinksBeforeTheTogglesGrow) {
  Build();
  menu->OnSettingTap();
  EXPECT_TRUE(menu->IsOpen());
  Run(0.3f);
  EXPECT_LT(menu->settingIcon->LocalScale().x, 0.05f);
  EXPECT_LT(menu->vibIcon->LocalScale().x, 0.05f) << "the toggles wait for the button to shrink";
  // 0.45 s after the tap the toggles are on their way up, and at 0.7 s they have arrived.
  Run(0.15f);
  EXPECT_GT(menu->vibIcon->LocalScale().x, 0.3f);
  EXPECT_EQ(menu->vibIcon->LocalScale(), menu->sfxIcon->LocalScale());
  Run(0.25f);
  EXPECT_TRUE(ShowsOpen());
}

TEST_F(SettingIconTest, TheMenuFoldsAfterALittleMoreThanFiveSecondsWithoutATap) {
  Build();
  Open();
  Run(4.2f);  // 4.9 s open
  EXPECT_TRUE(menu->IsOpen());
  // 0.7 + 4.2 + 0.2 = 5.1 s after the opening tap, just past the limit.
  Run(0.2f);
  EXPECT_FALSE(menu->IsOpen());
  Run(0.1f);
  EXPECT_LT(menu->vibIcon->LocalScale().x, 1.0f) << "the toggles shrink at once";
  Run(0.6f);
  EXPECT_TRUE(ShowsFolded());
}

TEST_F(SettingIconTest, APausedGameKeepsTheMenuOpen) {
  Build();
  Open();
  Time::timeScale = 0.0f;
  // Twice the fold time in frames, but with a time scale of 0 none of it counts towards the fold.
  Run(10.0f);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_TRUE(ShowsOpen());
  // The scale is static, so it is put back for whatever runs next.
  Time::timeScale = 1.0f;
}

TEST_F(SettingIconTest, TappingSoundTwiceRestoresVolumeAndTintAndRestartsTheFold) {
  Build();
  Open();
  Run(3.0f);
  menu->ToggleSFX();
  EXPECT_FALSE(GameMaster::sfx);
  EXPECT_EQ(menu->sfx->color, off);
  EXPECT_EQ(AudioListener::volume, 0.0f);
  // 0.7 + 3 + 2 = 5.7 s after opening the menu would have folded, had the first tap on sound not
  // restarted the wait.
  Run(2.0f);
  menu->ToggleSFX();
  EXPECT_TRUE(GameMaster::sfx);
  EXPECT_EQ(menu->sfx->color, on);
  EXPECT_EQ(AudioListener::volume, 1.0f);
  Run(4.9f);
  EXPECT_TRUE(menu->IsOpen()) << "10.6 s after opening, 4.9 s after the last tap";
  Run(0.2f);
  EXPECT_FALSE(menu->IsOpen());
}

// Whatever restarts the 5 s (opening again after a fold, a tap on either toggle), the menu
// then stays open for 5 s and folds just after.
struct FoldCase {
  const char* name;
  void (*restart)(SettingIcon&);
};

// GoogleTest finds this overload by its name and prints the case's name instead of its raw bytes.
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class SettingFold : public SettingIconTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(SettingFold, FiveSecondsAfterTheLastTap) {
  Build();
  Open();
  Run(5.0f);
  ASSERT_FALSE(menu->IsOpen()) << "the first fold";
  // Gives the fold time to finish, so the next tap opens a menu at rest.
  Run(1.0f);
  menu->OnSettingTap();
  // With the 4.9 s below this makes 7.9 s since the menu was opened again, so it can still be open
  // only if the restart counted.
  Run(3.0f);
  GetParam().restart(*menu);
  Run(4.9f);
  EXPECT_TRUE(menu->IsOpen()) << "4.9 s after the last tap";
  Run(0.2f);
  EXPECT_FALSE(menu->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Taps, SettingFold,
    ::testing::Values(FoldCase{"OpenAgain", [](SettingIcon& m) { m.OnSettingTap(); }},
                      FoldCase{"VibrationToggle", [](SettingIcon& m) { m.ToggleVibrate(); }},
                      FoldCase{"SoundToggle", [](SettingIcon& m) { m.ToggleSFX(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingIconTest, TheVibrationToggleFlipsTheFlagAndItsTintOnly) {
  Build();
  menu->ToggleVibrate();
  EXPECT_FALSE(GameMaster::vibration);
  EXPECT_EQ(menu->vibrate->color, off);
  EXPECT_EQ(menu->sfx->color, on);
  EXPECT_EQ(AudioListener::volume, 1.0f);
  menu->ToggleVibrate();
  EXPECT_TRUE(GameMaster::vibration);
  EXPECT_EQ(menu->vibrate->color, on);
}

// The menu does not save by itself; the flags go out with the next save of the state.
TEST_F(SettingIconTest, TheFlippedFlagsReachTheSaveFileWithTheNextSave) {
  Build();
  menu->ToggleVibrate();
  menu->ToggleSFX();
  // Dropping the old file first means the values loaded below come from this one save.
  ForgetSave();
  GameMaster::_Instance->Save();
  // Both flags are set to the opposite of what was saved, so the false values can only come from
  // the file.
  GameMaster::vibration = true;
  GameMaster::sfx = true;
  GameMaster::_Instance->Load();
  EXPECT_FALSE(GameMaster::vibration);
  EXPECT_FALSE(GameMaster::sfx);
}

}  // namespace
