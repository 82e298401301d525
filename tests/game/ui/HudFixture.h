/*
 * Gives UI tests a running engine whose economy and HUD are assembled from nodes instead of being
 * read from a scene file. SetUp clears the static state, points the save path at a fresh directory
 * and only then creates the game-state holder, the canvas and the controller. Tests reach the
 * widgets through the raw pointers kept here, which the fixture never frees. The engine is a
 * member, so it still exists while TearDown runs.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/player/CameraScript.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/RankUpPanel.h"
#include "game/ui/WindowManager.h"
#include "tests/support/TestFiles.h"

// The economy and the HUD as the game scene holds them, built in code: the game-state
// holder writing to a fresh data directory, the controller, and a canvas with the money and
// corn texts, the rank bar, the rank-up panel (closed) and the joystick.
class HudFixture : public ::testing::Test {
 protected:
  Engine engine;
  std::filesystem::path dataDir;
  GameController* controller = nullptr;
  WindowManager* windows = nullptr;
  ProgressBar* bar = nullptr;
  RankUpPanel* panel = nullptr;
  Node* joystick = nullptr;
  Node* knob = nullptr;

  void SetUp() override {
    ResetState();
    dataDir = test_files::FreshDir("hud");
    // Set before GameMaster is created, so that its saves land in this test's own directory, where
    // SaveFileExists looks for them.
    Application::persistentDataPath = dataDir.string();
    engine.CreateNode("GameMaster")->AddComponent<GameMaster>();
    BuildCanvas();
    Node* controllerNode = engine.CreateNode("GameController");
    controller = controllerNode->AddComponent<GameController>();
    controller->allowToMove = true;
  }

  void TearDown() override {
    ResetState();
    std::filesystem::remove_all(dataDir);
  }

  // Static fields outlive a test within the same process, so SetUp and TearDown both call this: no
  // test inherits money, rank or instances from the one before, or leaves its own behind.
  static void ResetState() {
    GameMaster::ResetStatics();
    GameController::ResetStatics();
    WindowManager::ResetStatics();
    CameraScript::ResetStatics();
    Application::targetFrameRate = -1;
    Application::vSyncCount = 1;
  }

  static Text* AddText(Node* parent, const std::string& name) {
    Node* n = parent->CreateChild(name);
    n->AddComponent<UIRect>();
    return n->AddComponent<Text>();
  }

  static Image* AddImage(Node* parent, const std::string& name, glm::vec2 size) {
    Node* n = parent->CreateChild(name);
    n->AddComponent<UIRect>()->sizeDelta = size;
    Image* image = n->AddComponent<Image>();
    // These images are only for show and must not catch pointer hits. The row buttons in
    // MasterFixture add their Image directly and keep the default.
    image->raycastTarget = false;
    return image;
  }

  void BuildCanvas() {
    Node* canvas = engine.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    windows = canvas->AddComponent<WindowManager>();
    windows->moneyTxt = AddText(canvas, "Money");
    windows->cornTxt = AddText(canvas, "Corn");

    Node* rank = canvas->CreateChild("Rank");
    bar = rank->AddComponent<ProgressBar>();
    bar->bar = rank->CreateChild("Fill");
    bar->currentLevelTxt = AddText(rank, "Level");
    bar->progressTxt = AddText(rank, "Progress");
    windows->progress = bar;

    Node* panelNode = canvas->CreateChild("RankUpPanel");
    // Closed before the component is added, so the panel is never active until something opens it.
    panelNode->SetActive(false);
    panel = panelNode->AddComponent<RankUpPanel>();
    panel->levelTxt = AddText(panelNode, "Level");
    panel->amountTxt = AddText(panelNode, "Amount");
    panel->rvTxt = AddText(panelNode, "Video");
    windows->rankUpPanel = panel;

    joystick = canvas->CreateChild("Joystick");
    joystick->AddComponent<UIRect>();
    AddImage(joystick, "Ring", {150.0f, 150.0f});
    Image* knobImage = AddImage(joystick, "Knob", {90.0f, 90.0f});
    knob = knobImage->node;
    // The stick and the knob are the same node, seen once as a rectangle and once as a node.
    windows->stick = knob->GetComponent<UIRect>();
    windows->joystick = joystick;
  }

  bool SaveFileExists() const { return std::filesystem::exists(dataDir / "Pelmora.dat"); }
  // Removing a file that is not there is no error. Calling this before an action makes a later
  // SaveFileExists prove that the action itself saved.
  void ForgetSave() const { std::filesystem::remove(dataDir / "Pelmora.dat"); }

  // Runs frames until `seconds` of game time have passed.
  void Run(float seconds, float frame = 1.0f / 60.0f) {
    // Time advances in whole frames, so the last one may pass the requested end. The small margin
    // keeps rounding from adding a frame: one second at the default step is 60 frames.
    for (float t = 0.0f; t < seconds - 1e-4f; t += frame) engine.Frame(frame);
  }
};
