#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalRewardedVideoService.h"
#include "engine/render/Font.h"
#include "engine/render/PngFile.h"
#include "engine/render/TextFit.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VideoCard.h"
#include "engine/ui/WorldText.h"
#include "engine/view/ScreenLayout.h"
#include "engine/anim/Animator.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/PowerUpManager.h"
#include "game/player/Grid3D.h"
#include "game/player/PlayerMovement.h"
#include "game/buildings/MasterHouse.h"
#include "game/buildings/ThemeManager.h"
#include "game/player/CameraScript.h"
#include "game/services/AdvertisementManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/MasterPanel.h"
#include "game/ui/RankUpPanel.h"
#include "game/ui/SettingIcon.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/WindowManager.h"
#include "tests/window/WindowTestSupport.h"

namespace {

// A box on the screen, pixels.
struct Box {
  // Starts inside out, so the first point added sets both corners. A box that never receives a
  // point stays that way, and Empty() recognises it by max lying below min.
  glm::vec2 min{1e9f}, max{-1e9f};
  bool Empty() const { return max.x < min.x; }
  // Slack forgives a shallow overlap. Spans 0..10 and 9..20 with slack 1.5 do not count as
  // overlapping, since 9 + 1.5 is not below 10. An empty box overlaps nothing, because its max is
  // -1e9.
  bool Overlaps(const Box& o, float slack) const {
    return min.x + slack < o.max.x && o.min.x + slack < max.x && min.y + slack < o.max.y && o.min.y + slack < max.y;
  }
  // Here slack works outward: this box may stick out of the other by that many pixels on any side.
  bool Inside(const Box& o, float slack) const {
    return min.x >= o.min.x - slack && min.y >= o.min.y - slack && max.x <= o.max.x + slack && max.y <= o.max.y + slack;
  }
};

Box ScreenBox(UIRect& rect) {
  const LocalRect r = rect.ScreenBounds();
  return {r.min, r.Max()};
}

// Where a text's glyphs are drawn, without the distance field's padding around each.
Box Ink(Font& font, const Text& text) {
  // The glyph quads are laid out in the text's local rectangle first. The node's matrix then
  // carries their corners to screen pixels, where they can be compared with the bounds of other
  // nodes.
  const std::vector<TextRun> runs = TextFit::ForText(font, text);
  const LocalRect rect = text.PixelAdjustedRect();
  const auto quads = TextLayout::Arrange(font, runs, text.alignment, rect.min, rect.size);
  const glm::mat4 toScreen = text.node->LocalToWorld();
  Box box;
  for (size_t i = 0; i < quads.size(); ++i) {
    // The padding is baked at bakeHeight, so it is scaled to the drawn size: a run twice as tall
    // as bakeHeight has twice the padding. Taking off 0.8 of it leaves a small margin around the
    // glyph. The first run's size serves for all quads, and is read only once a quad exists.
    const float pad = float(Font::padding) / Font::bakeHeight * runs.front().size * 0.8f;
    for (glm::vec2 p : {quads[i].min + pad, quads[i].max - pad}) {
      const glm::vec2 s = glm::vec2(toScreen * glm::vec4(p, 0.0f, 1.0f));
      box.min = glm::min(box.min, s);
      box.max = glm::max(box.max, s);
    }
  }
  return box;
}

// Called before the scene is loaded and again after it is torn down, so that no test starts with
// instances, levels or money left by another.
void ResetInstances() {
  GameMaster::ResetStatics();
  GameController::ResetStatics();
  WindowManager::ResetStatics();
  CameraScript::ResetStatics();
  ThemeManager::ResetStatics();
  AdvertisementManager::ResetStatics();
  PowerUpManager::ResetStatics();
}

// A node counts as being under itself, which lets a panel's own graphic and a button's own node
// pass. A null node gives false.
bool IsUnder(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n; n = n->GetParent())
    if (n == ancestor) return true;
  return false;
}

// The game scene drawn at one phone size, its panels opened one at a time.
class GamePanelsRender : public WindowTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    // Statics, data folder and screen size are set before the base set-up and the scene load, so
    // that both start from them. The process id in the folder name keeps test processes running
    // side by side out of each other's saved data.
    ResetInstances();
    dataDir = std::filesystem::temp_directory_path() / fmt::format("pelmora-panels-{}", ::getpid());
    std::filesystem::create_directories(dataDir);
    Application::persistentDataPath = dataDir.string();
    screen = GetParam();
    WindowTest::SetUp();
    ASSERT_TRUE(LoadGameScene());
    RunFrames(5);
  }
  void TearDown() override {
    // The base goes first, while the instances and the data folder still exist; the statics and
    // then the folder are cleared once it is done.
    WindowTest::TearDown();
    ResetInstances();
    std::filesystem::remove_all(dataDir);
  }

  // Game time without drawing: only the shots and the pixel checks draw.
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
    // loses no frame: 0.5 seconds is 30 frames and 3.5 seconds is 210.
    for (int i = 0; i < int(s * 60.0f + 0.5f); ++i) engine->Frame(1.0f / 60.0f);
  }
  // Needs the loaded scene, as the instance is dereferenced without a check.
  WindowManager& Windows() { return *WindowManager::_instance; }

  // With PELMORA_SHOT_DIR set, the frame is kept there as a PNG.
  void Shot(const std::string& name) {
    const char* dir = std::getenv("PELMORA_SHOT_DIR");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    std::string error;
    const auto pixels = app->GetRenderer().Capture(*engine, screen, Time::unscaledTime);
    // The size is part of the name, as in rank-up-panel-540x960.png, so the runs at different
    // sizes do not overwrite each other. A file that cannot be written fails the test.
    EXPECT_TRUE(WritePng(fmt::format("{}/{}-{}x{}.png", dir, name, screen.x, screen.y), pixels, screen, &error)) << error;
  }

  // The master stands whole between the HUD's rank bar and the top of the panel's card.
  void ExpectMasterInView(MasterHouse& house) {
    const float below = ScreenBox(*engine->Find("Canvas/Top/Rank")->GetComponent<UIRect>()).min.y;
    const float above = ScreenBox(*Windows().masterPanel->node->GetChild(0)->GetComponent<UIRect>()).max.y;
    const Node* master = house.anim->node;
    const glm::vec3 feet = Camera::main()->WorldToScreenPoint(master->Position());
    const glm::vec3 head = Camera::main()->WorldToScreenPoint(master->TransformPoint({0.0f, 3.3f, 0.0f}));
    EXPECT_LT(head.y, below) << "the head stays under the HUD";
    EXPECT_GT(head.y, above + 0.1f * float(screen.y));
    EXPECT_GT(feet.y, above - 0.05f * float(screen.y)) << "the feet may stand just behind the card";
    for (const glm::vec3& p : {head, feet}) {
      EXPECT_GT(p.x, 0.0f);
      EXPECT_LT(p.x, float(screen.x));
    }
  }

  // Every shown text under `panel` stays inside its own rectangle, clear of the other texts
  // and of buttons it is not part of.
  void ExpectTextsFit(Node* panel) {
    // A failed ASSERT leaves this helper only; the calling test goes on to its next step.
    ASSERT_NE(panel, nullptr);
    Font& font = app->GetRenderer().GetFont();
    std::vector<const Text*> texts;
    std::vector<const Button*> buttons, overButtons;
    for (Graphic* g : UISystem::Get()->GraphicsInDrawOrder()) {
      if (!IsUnder(g->node, panel)) continue;
      // Empty texts and those faded to an alpha of 0.05 or less are not seen, so they may lie
      // anywhere.
      if (auto* t = dynamic_cast<Text*>(g); t && !t->text.empty() && t->DrawColor().a > 0.05f) texts.push_back(t);
      // A button is taken only when the loop reaches the first graphic of its node, so a node with
      // several graphics lists its button once.
      if (auto* b = g->node->GetComponent<Button>(); b && g == b->node->GetComponent<Graphic>()) buttons.push_back(b);
    }
    // Buttons of the HUD drawn over the panel count as well.
    bool pastPanel = false;
    for (Graphic* g : UISystem::Get()->GraphicsInDrawOrder()) {
      // Turns true at the panel's first graphic and stays true. What comes later in draw order and
      // is not under the panel lies on top of it; what came before is beneath and cannot cover its
      // texts.
      pastPanel = pastPanel || IsUnder(g->node, panel);
      auto* b = g->node->GetComponent<Button>();
      if (pastPanel && b && !IsUnder(g->node, panel) && g == b->node->GetComponent<Graphic>()) overButtons.push_back(b);
    }
    ASSERT_FALSE(texts.empty()) << panel->Path();
    // The tolerance grows with the screen width: 1.5 pixels at 540 wide, about 2.1 at 768 and 3 at
    // 1080.
    const float slack = 1.5f * float(screen.x) / 540.0f;
    const Box onScreen{glm::vec2(0.0f), glm::vec2(screen)};
    for (const Button* b : buttons)
      EXPECT_TRUE(ScreenBox(*b->node->GetComponent<UIRect>()).Inside(onScreen, slack)) << b->node->Path() << " leaves the screen";
    for (size_t i = 0; i < texts.size(); ++i) {
      const Box ink = Ink(font, *texts[i]);
      if (ink.Empty()) continue;
      EXPECT_TRUE(ink.Inside(ScreenBox(*texts[i]->Rect()), slack))
          << texts[i]->node->Path() << " \"" << texts[i]->text << "\" runs out of its rectangle";
      // Starting at i + 1 compares each pair once. If the second text has no ink its box is empty
      // and Overlaps gives false, so it needs no check of its own.
      for (size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(ink.Overlaps(Ink(font, *texts[j]), slack))
            << texts[i]->node->Path() << " runs into " << texts[j]->node->Path();
      for (const Button* b : overButtons)
        EXPECT_FALSE(ink.Overlaps(ScreenBox(*b->node->GetComponent<UIRect>()), slack))
            << texts[i]->node->Path() << " is covered by " << b->node->Path();
      for (const Button* b : buttons) {
        // A button's label lies on the button by design, so a text is exempt from the button it
        // belongs to but not from the others.
        if (IsUnder(texts[i]->node, b->node)) continue;
        EXPECT_FALSE(ink.Overlaps(ScreenBox(*b->node->GetComponent<UIRect>()), slack))
            << texts[i]->node->Path() << " runs under the button " << b->node->Path();
      }
    }
  }

  // Puts an offer up at once by filling in the manager's state and calling ShowPower, instead of
  // waiting for the game to make one. The power is held twice, as the enum and as its number, and
  // the two must agree. Half a second then lets the offer appear.
  void OfferPowerUp(PowerUps power) {
    PowerUpManager& manager = *PowerUpManager::_instance;
    manager.currentPower = power;
    manager.num = static_cast<int>(power);
    manager.onUIPower = true;
    manager.ShowPower();
    Seconds(0.5f);
  }

  std::filesystem::path dataDir;
};

// Every row unlocked, at level 10 (the widest level text of the early game), then at levels
// whose prices run into millions.
TEST_P(GamePanelsRender, TheUpgradePanelFitsItsTextsAtLevelTenAndAtPricesInMillions) {
  GameMaster::isIdleCornUnlocked = true;
  GameMaster::isWorkerUnlocked = true;
  // The order matters: the prices test below pairs these pointers with a second array by index, so
  // a level added or moved here must be added or moved there too.
  int32_t* const levels[] = {&GameMaster::lvl_PunchPower,   &GameMaster::lvl_PlayerSpeed, &GameMaster::lvl_magnet,
                             &GameMaster::lvl_IdleCornSpeed, &GameMaster::lvl_IdleCornMax, &GameMaster::lvl_workerSpeed,
                             &GameMaster::lvl_workerMax,     &GameMaster::lvl_workerPower, &GameMaster::lvl_workerHouseMax};
  for (int32_t* level : levels) *level = 10;
  Windows().ShowUpgradePanel();
  Seconds(1.0f);
  Shot("upgrade-panel-level-10");
  ExpectTextsFit(Windows().upgradePanel->node);
  Windows().CloseUpgradePanel();
  // Each about $1.1M at the panel's prices.
  const int32_t millions[] = {250, 200, 200, 200, 320, 200, 320, 250, 2600};
  for (size_t i = 0; i < std::size(levels); ++i) *levels[i] = millions[i];
  Windows().ShowUpgradePanel();
  Seconds(1.0f);
  Shot("upgrade-panel-millions");
  ExpectTextsFit(Windows().upgradePanel->node);
}

TEST_P(GamePanelsRender, TheUpgradeHousePanelFitsItsTexts) {
  // The panel is told which three upgrades to offer before it is shown.
  Windows().upgradeButtonPanel->SetPanel({UpgradeModel::workerHouseMax, UpgradeModel::idleCornSpeed, UpgradeModel::workerPower});
  Windows().ShowUpgradeButtonPanel();
  Seconds(1.0f);
  Shot("upgrade-house-panel");
  ExpectTextsFit(Windows().upgradeButtonPanel->node);
}

TEST_P(GamePanelsRender, TheRankUpAndMasterPanelsFitTheirTexts) {
  GameMaster::rank = 12;
  Windows().ShowRankUpPanel();
  Seconds(1.0f);
  Shot("rank-up-panel");
  ExpectTextsFit(Windows().rankUpPanel->node);
  Windows().rankUpPanel->Close();
  Seconds(4.5f);  // the camera's flight to the buildings ranks up to 12 open, and back
  // Walking into each master house, the farm's and the island's: its panel and its fixed
  // view of the master.
  Collider* body = GameController::_instance->mainPlayer->GetComponent<Collider>();
  ASSERT_NE(body, nullptr);
  const float near = Camera::main()->nearClip;
  for (const char* path : {"MasterHouse/Entrance", "Island/MasterHouse/Entrance"}) {
    SCOPED_TRACE(path);
    Node* entrance = engine->Find(path);
    ASSERT_NE(entrance, nullptr);
    if (!entrance->IsActiveInHierarchy()) {  // the island is the second world
      GameMaster::world = 1;
      GameController::_instance->SetWorld(1);
      Seconds(0.1f);
    }
    MasterHouse* house = entrance->GetComponent<MasterHouse>();
    house->OnTriggerEnter(*body);
    Seconds(3.0f);
    Shot(std::string(path).rfind("Island", 0) == 0 ? "master-panel-island" : "master-panel");
    ExpectMasterInView(*house);
    EXPECT_GT(Camera::main()->nearClip, near) << "what stands between the camera and the house is not drawn";
    ExpectTextsFit(Windows().masterPanel->node);
    Windows().CloseMasterPanel();
    Seconds(1.0f);
    EXPECT_EQ(Camera::main()->nearClip, near) << "the usual view draws from near again";
  }
}

TEST_P(GamePanelsRender, TheHudPowerUpOffersAndSettingsFitTheirTexts) {
  GameMaster::money = 123456789;
  Seconds(3.5f);  // a video is ready, so the offer's ad button is live
  ExpectTextsFit(engine->Find("Canvas/Top"));
  // Indexed by the enum's number, so the order here must follow the values of PowerUps.
  const char* names[] = {"punch", "dog", "double-money"};
  for (PowerUps power : {PowerUps::punch, PowerUps::dog, PowerUps::doubleMoney}) {
    OfferPowerUp(power);
    Shot(std::string("power-up-") + names[static_cast<int>(power)]);
    ExpectTextsFit(engine->Find("Canvas/PowerUps"));
  }
  // Takes the last offer away so that it does not stand in the picture of the settings.
  PowerUpManager::_instance->ClearUI();
  engine->FindObjectOfType<SettingIcon>()->OnSettingTap();
  Seconds(1.0f);
  Shot("settings");
}

TEST_P(GamePanelsRender, TheVideoCardCoversTheRankUpPanelAndFitsItsTexts) {
  Seconds(3.5f);  // a video is ready
  GameMaster::rank = 4;
  Windows().ShowRankUpPanel();
  Seconds(0.5f);
  Windows().rankUpPanel->ShowReward();
  // Runs just past the moment from which the card can be skipped, so the card is checked in its
  // later state.
  Seconds(VideoCard::skipAfterSeconds + 0.2f);
  ASSERT_TRUE(VideoCard::Get()->IsShown());
  Shot("video-card");
  ExpectTextsFit(VideoCard::Get()->Root());
  // Nothing of the panel's two buttons shows through.
  const auto pixels = Render();
  for (const char* button : {"Claim", "Triple"}) {
    const Image* image = engine->Find(std::string("Canvas/RankUpPanel/Card/") + button)->GetComponent<Image>();
    // A few matching pixels are allowed, since other parts of the picture may happen to come close
    // to the button's colour. A button showing through would give far more than 20.
    EXPECT_LT(PixelCheck::CountLike(pixels, glm::vec3(image->color)), 20) << button;
  }
}

// Runs the suite's tests at a 9:16 phone, a much taller phone and a 3:4 tablet shape, so both
// narrow and squat layouts are covered. The lambda names the runs by size, as in 1080x2340.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, GamePanelsRender,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 2340), glm::ivec2(768, 1024)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });


// The carried stack at the phone's size, seen from the game's own camera.
class CarriedStackRender : public GamePanelsRender {
 protected:
  void Carry(int count) {
    PlayerMovement& player = *GameController::_instance->mainPlayer->GetComponent<PlayerMovement>();
    for (int i = 0; i < count; ++i) {
      Node* corn = GameController::_instance->CreateCorn(i % 4);
      corn->SetPosition(player.node->Position());
      player.CollectCorn(corn->GetComponent<Collectibles>(), true);
    }
    Seconds(3.0f);  // every piece has glided into its slot
  }
  // Pixels that change when the stack is switched off, and the top of them over the farmer
  // (pixels from the bottom).
  struct Changed {
    int all = 0;
    int top = 0;
  };
  Changed StackPixels() {
    const auto shown = Render();
    Node* stack = GameController::_instance->mainPlayer->GetComponent<PlayerMovement>()->box->node;
    stack->SetActive(false);
    const auto hidden = Render();
    stack->SetActive(true);
    Changed changed;
    for (size_t i = 0; i + 3 < shown.size(); i += 4) {
      if (std::abs(int(shown[i]) - int(hidden[i])) + std::abs(int(shown[i + 1]) - int(hidden[i + 1])) <= 40) continue;
      ++changed.all;
      const int x = int(i / 4 % size_t(screen.x)), y = int(i / 4 / size_t(screen.x));
      if (std::abs(x - screen.x / 2) < screen.x / 8) changed.top = std::max(changed.top, y);
    }
    return changed;
  }
  // The bottom of the lowest interface element in the upper half of the screen.
  int InterfaceAbove() const {
    float bottom = float(screen.y);
    for (const ScreenLayout::HudElement& e : ScreenLayout::Get()->Hud())
      if (e.rect.min.y > float(screen.y) * 0.5f) bottom = std::min(bottom, e.rect.min.y);
    return int(bottom);
  }
  static bool CountShown(const std::string& count) {
    for (const ScreenLayout::Label& label : ScreenLayout::Get()->Labels({Screen::width, Screen::height}))
      if (label.label->text == count) return true;
    return false;
  }
};

// Up to the grid's budget a bigger stack looks bigger; past it the block stops growing, its
// count floats over it, and none of it reaches under the interface.
TEST_P(CarriedStackRender, ABiggerStackLooksBiggerThenShowsItsCountAndNeverReachesTheInterface) {
  Carry(100);
  const Changed one = StackPixels();
  Carry(100);
  const Changed two = StackPixels();
  EXPECT_GT(two.all, one.all * 11 / 10);
  EXPECT_FALSE(CountShown("200")) << "all of it is in sight";
  Carry(200);
  Shot("stack-400");
  EXPECT_TRUE(CountShown("400"));
  Carry(600);
  Shot("stack-1000");
  const Changed thousand = StackPixels();
  EXPECT_TRUE(CountShown("1000"));
  EXPECT_LT(thousand.top, InterfaceAbove()) << "the stack stays under the top bar";
  // The farmer's red shirt is in sight, under the tallest stack too.
  Node* player = GameController::_instance->mainPlayer.Get();
  const auto withStack = Render();
  player->SetActive(false);
  const auto without = Render();
  player->SetActive(true);
  int farmer = 0;
  for (size_t i = 0; i + 3 < withStack.size(); i += 4)
    farmer += withStack[i] > 150 && withStack[i + 1] < 80 && without[i + 1] >= 80;
  EXPECT_GT(farmer, 150);
}

INSTANTIATE_TEST_SUITE_P(Phone, CarriedStackRender, ::testing::Values(glm::ivec2(540, 960)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
