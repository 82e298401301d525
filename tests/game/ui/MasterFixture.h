/*
 * Extends the HUD with what a visit to a master needs, so that learning and equipping a style can
 * be tested without the scene file. The build steps depend on each other: the player is handed to
 * the controller and the camera, and the panel hangs under the HUD's canvas. One frame then runs
 * before the test body starts. A style is known by its row index, which is also the name of its
 * animator state, so tests can compare rows, GameMaster and animators directly.
 */
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/LocalVibrationService.h"
#include "engine/ui/Button.h"
#include "game/buildings/MasterHouse.h"
#include "game/player/PlayerMovement.h"
#include "game/services/VibrationManager.h"
#include "game/ui/MasterLine.h"
#include "game/ui/MasterPanel.h"
#include "tests/game/ui/HudFixture.h"

// The HUD plus a master house: a camera rig, a player with a punching layer, the house with
// its figure, marks and trigger volume, and a closed master panel with four styles.
class MasterFixture : public HudFixture {
 protected:
  // Layer 1 holds one state per style, named by the style's number, and starts with weight 0. The
  // states share one clip, so only their names tell them apart.
  static constexpr const char* kController = R"({
    "clips": {"Idle": {"length": 1, "loop": true}},
    "layers": [{"name": "Base", "states": [{"name": "Move", "clip": "Idle"}]},
               {"name": "Punch", "weight": 0, "states": [{"name": "0", "clip": "Idle"}, {"name": "1", "clip": "Idle"},
                                                          {"name": "2", "clip": "Idle"}, {"name": "3", "clip": "Idle"}]}]
  })";
  // The figure has its style states on layer 0 instead, so a test reads them with CurrentState(0):
  // after style 2 is learnt it expects "2".
  static constexpr const char* kFigure = R"({
    "clips": {"Idle": {"length": 1, "loop": true}},
    "layers": [{"name": "Base", "states": [{"name": "0", "clip": "Idle"}, {"name": "1", "clip": "Idle"},
                                           {"name": "2", "clip": "Idle"}, {"name": "3", "clip": "Idle"}]}]
  })";

  CameraScript* cameraScript = nullptr;
  PlayerMovement* player = nullptr;
  BoxCollider* playerVolume = nullptr;
  MasterHouse* house = nullptr;
  Animator* figure = nullptr;
  MasterPanel* masters = nullptr;

  void SetUp() override {
    // Has to come first: it clears the shared statics and creates the controller and windows that
    // the build steps below use.
    HudFixture::SetUp();
    // HudFixture's ResetState does not cover the vibration statics, so they are cleared here and
    // again in TearDown.
    VibrationManager::ResetStatics();
    engine.CreateNode("Vibration")->AddComponent<VibrationManager>();
    BuildCamera();
    BuildPlayer();
    BuildHouse();
    BuildPanel();
    engine.Frame(1.0f / 60.0f);
  }

  void TearDown() override {
    VibrationManager::ResetStatics();
    HudFixture::TearDown();
  }

  void BuildCamera() {
    Node* rig = engine.CreateNode("CameraRig");
    Node* rot = rig->CreateChild("rot");
    rot->SetEulerAngles({40.0f, 0.0f, 0.0f});
    Node* zoom = rot->CreateChild("zoom");
    // The zoom node is a child of rot, so this offset runs along the axis tilted by 40 degrees,
    // not along the world's z.
    zoom->SetLocalPosition({0.0f, 0.0f, -61.0f});
    cameraScript = rig->AddComponent<CameraScript>();
    cameraScript->rot = rot;
    cameraScript->zoom = zoom;
  }

  void BuildPlayer() {
    Node* playerNode = engine.CreateNode("Player");
    playerNode->tag = "Player";
    Animator* animator = playerNode->AddComponent<Animator>();
    animator->controller = kController;
    player = playerNode->AddComponent<PlayerMovement>();
    player->body = playerNode->CreateChild("body");
    player->anim = animator;
    // Kinematic, so forces and gravity do not move the player during a test.
    playerNode->AddComponent<Rigidbody>()->isKinematic = true;
    playerVolume = playerNode->AddComponent<BoxCollider>();
    playerVolume->SetTrigger(true);
    controller->mainPlayer = playerNode;
    // Needs the camera script from BuildCamera, which is why the camera is built before the
    // player.
    cameraScript->target = playerNode;
  }

  void BuildHouse() {
    Node* houseNode = engine.CreateNode("MasterHouse");
    houseNode->SetPosition({20.0f, 0.0f, 10.0f});
    houseNode->AddComponent<BoxCollider>()->SetTrigger(true);
    Node* figureNode = houseNode->CreateChild("Master");
    figure = figureNode->AddComponent<Animator>();
    figure->controller = kFigure;
    Node* mark = houseNode->CreateChild("PlayerPos");
    // Local to the house, which stands unrotated at (20, 0, 10): the player's mark is at (21, 0,
    // 12) in the world, and the camera's view point below at (20, 0, 7).
    mark->SetLocalPosition({1.0f, 0.0f, 2.0f});
    mark->SetEulerAngles({0.0f, 180.0f, 0.0f});
    Node* view = houseNode->CreateChild("CamPos");
    view->SetLocalPosition({0.0f, 0.0f, -3.0f});
    view->SetEulerAngles({20.0f, 30.0f, 0.0f});
    house = houseNode->AddComponent<MasterHouse>();
    house->anim = figure;
    house->playerPos = mark;
    house->camPos = view;
    house->camZoom = -25.0f;
  }

  // Rows: the default style, two offered from rank 1 and one from rank 3.
  void BuildPanel() {
    Node* panelNode = windows->node->CreateChild("MasterPanel");
    panelNode->SetActive(false);
    masters = panelNode->AddComponent<MasterPanel>();
    // The order matters: a row's place becomes its style number and has to match a state in both
    // controllers above, so a fifth row would need a fifth state in each.
    masters->lines = {MakeLine(*panelNode, 0, 1, "Jab"), MakeLine(*panelNode, 500, 1, "One Two"),
                      MakeLine(*panelNode, 1000, 1, "Uppercut"), MakeLine(*panelNode, 5000, 3, "Flurry")};
    windows->masterPanel = masters;
  }

  static MasterLine* MakeLine(Node& panel, int price, int rank, const std::string& title) {
    Node* row = panel.CreateChild("Row" + title);
    row->AddComponent<UIRect>();
    auto* line = row->AddComponent<MasterLine>();
    // Wrong on purpose. No row has index 99, so a test that finds the right number knows that the
    // panel assigned it.
    line->number = 99;
    line->price = price;
    line->rankToOpen = rank;
    line->title = title;
    Node* open = row->CreateChild("Open");
    line->openHolder = open;
    line->titleTxt = AddText(open, "Title");
    line->descriptionTxt = AddText(open, "Description");
    Node* button = open->CreateChild("Button");
    button->AddComponent<UIRect>();
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    // The button lies under openHolder. Closing that holder hides the button in the hierarchy,
    // though the button's own active flag can stay set.
    line->btnHolder = button;
    line->learnTxt = AddText(button, "Learn");
    line->equippedHolder = open->CreateChild("Equipped");
    Node* lock = row->CreateChild("Rank");
    line->rankHolder = lock;
    line->rankTxt = AddText(lock, "RankText");
    return line;
  }

  MasterLine& Line(size_t i) { return *masters->lines[i]; }
  static Button& ButtonOf(MasterLine& line) { return *line.btnHolder->GetComponent<Button>(); }

  static int SuccessCount() {
    auto* device = LocalVibrationService::Current();
    if (!device) return 0;
    int count = 0;
    for (const VibrationRecord& r : device->Records()) {
      // Only a waveform of exactly 20 and 40 counts as the success signal. The count covers all
      // the records the device holds, so a test that selects three times expects 3, and no device
      // gives 0.
      if (r.kind == VibrationRecord::Kind::waveform && r.durations == std::vector<std::int64_t>{20, 40}) ++count;
    }
    return count;
  }
};
