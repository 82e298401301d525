/*
 * Drives GameController on the HUD fixture through money, rank progress, autosave, debug keys and
 * the unlocking of rank-locked buildings. A test runs one frame to get the start work done,
 * deletes the save which that frame wrote, sets GameMaster's static values and calls the
 * controller. It then checks three things together: the static state, the HUD texts, and whether a
 * save file has appeared. The building tests add a camera rig and run further frames so that the
 * flight can finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "game/state/RankLockedBuilding.h"
#include "game/state/SaveTable.h"
#include "tests/game/ui/HudFixture.h"

namespace {

// A building that opens at a rank: it records its unlock and leaves the list, as the real
// rank-locked buildings do.
class LockedBuilding : public Component, public RankLockedBuilding {
  PEL_COMPONENT(LockedBuilding, Component)
  PEL_IMPLEMENTS(RankLockedBuilding)
  int rankToOpen = 2;
  int unlocks = 0;
  int RankToOpen() const override { return rankToOpen; }
  // Erasing itself shifts the later entries while the controller is still working through its
  // buildings, so the controller must cope with a list that shrinks under it. The building has to
  // be in the list when this is called: erasing the end iterator is undefined.
  void CheckRank() override {
    ++unlocks;
    auto& list = GameController::_instance->rankBuildings;
    list.erase(std::find(list.begin(), list.end(), Ref<Component>(this)));
  }
};

class GameControllerTest : public HudFixture {
 protected:
  // The first frame saves as part of the start. Deleting that file lets a later SaveFileExists
  // tell whether the test's own action saved.
  void StartGame() {
    engine.Frame(1.0f / 60.0f);
    ForgetSave();
  }
  // Buildings enter the list in call order, which matters to the tests that check where the camera
  // flies.
  LockedBuilding* AddBuilding(const std::string& name, int rank, glm::vec3 position) {
    Node* n = engine.CreateNode(name);
    n->SetPosition(position);
    auto* b = n->AddComponent<LockedBuilding>();
    b->rankToOpen = rank;
    controller->rankBuildings.push_back(b);
    return b;
  }
};

TEST_F(GameControllerTest, StartShowsMoneyAndRankAndSaves) {
  ForgetSave();
  GameMaster::money = 12345;
  GameMaster::rank = 2;
  GameMaster::rankProgress = 12;
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(windows->moneyTxt->text, "$12.3K");
  // The threshold is 50 times the rank, hence 100 at rank 2.
  EXPECT_EQ(bar->progressTxt->text, "12/100");
  EXPECT_EQ(bar->currentLevelTxt->text, "2");
  EXPECT_TRUE(SaveFileExists());
  EXPECT_EQ(Application::vSyncCount, 0);
  EXPECT_EQ(Application::targetFrameRate, 60) << "a frame rate below 60 is raised to 60";
}

struct RankCase {
  int rank, progress, add;
  int wantRank, wantProgress;
  bool rankUp;
};

// WithParamInterface adds the parameter to a fixture that is already a Test; TestWithParam would
// bring in a second Test base.
class RankProgressTest : public GameControllerTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankProgressTest, RaisesOneRankAtTheThresholdAndDropsTheSurplus) {
  const RankCase c = GetParam();
  StartGame();
  GameMaster::rank = c.rank;
  GameMaster::rankProgress = c.progress;
  LogCapture log;
  controller->AddRankProgress(c.add);
  EXPECT_EQ(GameMaster::rank, c.wantRank);
  EXPECT_EQ(GameMaster::rankProgress, c.wantProgress);
  EXPECT_EQ(panel->node->IsActive(), c.rankUp);
  EXPECT_EQ(controller->allowToMove, !c.rankUp) << "the rank-up panel holds the player";
  EXPECT_EQ(SaveFileExists(), c.rankUp);
  EXPECT_EQ(log.Count("Next Rank"), c.rankUp ? 1 : 0);
  // The threshold shown is that of the rank after the call: from 1 with 49/50, adding 1 shows
  // 0/100.
  EXPECT_EQ(bar->progressTxt->text, std::to_string(c.wantProgress) + "/" + std::to_string(c.wantRank * 50));
  EXPECT_EQ(bar->currentLevelTxt->text, std::to_string(c.wantRank));
}

// Rank 1 needs 50 points, so 48 + 10 = 58 raises it and the 8 left over are lost. Rank 3 needs
// 150, and adding 400 still gives rank 4 with progress 0.
INSTANTIATE_TEST_SUITE_P(Cases, RankProgressTest,
                         ::testing::Values(RankCase{1, 49, 1, 2, 0, true},    // exactly at the threshold
                                           RankCase{1, 48, 10, 2, 0, true},   // 8 points dropped
                                           RankCase{3, 0, 400, 4, 0, true},   // one rank per call
                                           RankCase{1, 5, 0, 1, 6, false},    // at least 1
                                           RankCase{1, 5, -5, 1, 6, false},   // at least 1
                                           RankCase{2, 10, 30, 2, 40, false}));

TEST_F(GameControllerTest, AddMoneyShowsAbbreviatedMoneyAndSavesOnlyWhenAsked) {
  StartGame();
  controller->AddMoney(50, false);
  // The balance starts at 1, so 50 more makes 51. The next call makes 20051, and 20.051 rounds to
  // 20.1.
  EXPECT_EQ(GameMaster::money, 51);
  EXPECT_EQ(windows->moneyTxt->text, "$51");
  EXPECT_FALSE(SaveFileExists());
  controller->AddMoney(20000, true);
  EXPECT_EQ(windows->moneyTxt->text, "$20.1K");
  EXPECT_TRUE(SaveFileExists());
}

TEST_F(GameControllerTest, AddMoneyPunchesTheMoneyTextAndSettlesBackAtNormalSize) {
  StartGame();
  Node* text = windows->moneyTxt->node;
  controller->AddMoney(5, false);
  Run(0.1f);
  EXPECT_GT(text->LocalScale().x, 1.0f);
  Run(1.0f);
  EXPECT_FLOAT_EQ(text->LocalScale().x, 1.0f);
}

TEST_F(GameControllerTest, MoneyStopsAtTheLargest32BitBalanceInsteadOfWrapping) {
  StartGame();
  // A plain int sum would overflow here, which is undefined in C++. The second call starts at the
  // limit itself.
  GameMaster::money = INT_MAX - 10;
  controller->AddMoney(1000, false);
  EXPECT_EQ(GameMaster::money, INT_MAX);
  controller->AddMoney(INT_MAX, false);
  EXPECT_EQ(GameMaster::money, INT_MAX);
}

TEST_F(GameControllerTest, SpendCoinPaysTheWholeBalanceAndSaves) {
  StartGame();
  GameMaster::money = 700;
  EXPECT_TRUE(controller->SpendCoin(700));
  EXPECT_EQ(GameMaster::money, 0);
  EXPECT_EQ(windows->moneyTxt->text, "$0");
  EXPECT_TRUE(SaveFileExists());
}

TEST_F(GameControllerTest, SpendCoinRefusesWhenShortAndChangesNothing) {
  StartGame();
  GameMaster::money = 700;
  const std::string shown = windows->moneyTxt->text;
  EXPECT_FALSE(controller->SpendCoin(701));
  EXPECT_EQ(GameMaster::money, 700);
  EXPECT_EQ(windows->moneyTxt->text, shown);
  EXPECT_FALSE(SaveFileExists());
}

TEST_F(GameControllerTest, SpendCoinRefusesANegativeAmount) {
  StartGame();
  GameMaster::money = 700;
  EXPECT_FALSE(controller->SpendCoin(-50));
  // Subtracting a negative amount would add money, and INT_MIN has no positive counterpart in an
  // int, so negating it would overflow as well.
  EXPECT_FALSE(controller->SpendCoin(INT_MIN));
  EXPECT_EQ(GameMaster::money, 700);
  EXPECT_FALSE(SaveFileExists());
}

// Rank and progress may sit at the top of their range: nothing wraps, and the rank stops at
// the save's highest (a save never holds more).
TEST_F(GameControllerTest, RankArithmeticStopsAtTheLargestRank) {
  StartGame();
  const int32_t top = SaveTable::Highest(&GameMaster::rank);
  ASSERT_EQ(top, SaveTable::maxRank);
  GameMaster::rank = top - 1;
  // Progress plus the added points exceeds 32 bits, yet it counts as one rank-up with progress 0.
  // At the top rank progress piles up instead: the first call brings it to INT_MAX and the second
  // must leave it there.
  GameMaster::rankProgress = INT_MAX - 1;
  controller->AddRankProgress(INT_MAX);
  EXPECT_EQ(GameMaster::rank, top);
  EXPECT_EQ(GameMaster::rankProgress, 0);
  controller->AddRankProgress(INT_MAX);
  controller->AddRankProgress(INT_MAX);
  EXPECT_EQ(GameMaster::rank, top);
  EXPECT_EQ(GameMaster::rankProgress, INT_MAX);
}

// Frames of 1 s: after the save of the first frame's start, the autosave comes on the fourth
// (4 s > 3 s) and the timer restarts at 0, so the next one comes four frames later, not three.
TEST_F(GameControllerTest, AutosavesAfterMoreThanThreeSecondsAndRestartsTheTimerAtZero) {
  ForgetSave();
  std::vector<int> savedOn;
  for (int frame = 1; frame <= 9; ++frame) {
    engine.Frame(1.0f);
    // Since the file is deleted after each frame, finding it means that this very frame saved.
    if (SaveFileExists()) savedOn.push_back(frame);
    ForgetSave();
  }
  EXPECT_EQ(savedOn, (std::vector<int>{1, 4, 8}));
}

TEST_F(GameControllerTest, KeyMAddsAThousandAndSaves) {
  StartGame();
  // Press and release are both queued before a single frame, which must still see the press.
  Input::PushKey("M", true);
  Input::PushKey("M", false);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(GameMaster::money, 1001);
  EXPECT_TRUE(SaveFileExists());
}

TEST_F(GameControllerTest, KeyPTakesAScreenshotNamedByTheTime) {
  StartGame();
  std::vector<std::string> shots;
  Application::screenshotHandler = [&](const std::string& file) { shots.push_back(file); };
  Input::PushKey("P", true);
  Input::PushKey("P", false);
  engine.Frame(0.25f);
  // The handler is global and holds a reference to the local vector, so it must be removed before
  // the test ends.
  Application::screenshotHandler = nullptr;
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(std::filesystem::path(shots[0]).filename().string(), fmt::format("{}.png", Time::time));
}

TEST_F(GameControllerTest, RankUpFliesTheCameraToTheFirstUnlockedBuildingAndOpensAllOfThem) {
  Node* rig = engine.CreateNode("Rig");
  rig->AddComponent<CameraScript>();
  // Listed ahead of the others with a rank not yet reached, so a camera that simply took the head
  // of the list would fly to the wrong place.
  LockedBuilding* other = AddBuilding("Later", 3, {50, 0, 0});
  LockedBuilding* first = AddBuilding("First", 2, {10, 0, 20});
  LockedBuilding* hidden = AddBuilding("Hidden", 2, {-10, 0, 0});
  hidden->node->SetActive(false);
  LockedBuilding* second = AddBuilding("Second", 2, {-30, 0, 5});
  StartGame();
  GameMaster::rank = 2;

  controller->CheckRankBuildings();
  EXPECT_EQ(first->unlocks, 1);
  EXPECT_EQ(second->unlocks, 1);
  EXPECT_EQ(other->unlocks, 0);
  EXPECT_EQ(hidden->unlocks, 0) << "a building not active in the scene stays locked";
  // The two that opened took themselves out; the one for rank 3 and the hidden one remain.
  EXPECT_EQ(controller->rankBuildings.size(), 2u);
  EXPECT_FALSE(controller->allowToMove) << "the camera flight holds the player";
  Run(1.5f);
  EXPECT_NEAR(glm::distance(rig->Position(), first->node->Position()), 0.0f, 1e-3f);
}

TEST_F(GameControllerTest, RankUpWithNoBuildingAtTheNewRankKeepsTheCamera) {
  Node* rig = engine.CreateNode("Rig");
  rig->AddComponent<CameraScript>();
  LockedBuilding* later = AddBuilding("Later", 5, {50, 0, 0});
  StartGame();
  GameMaster::rank = 2;
  controller->CheckRankBuildings();
  Run(1.5f);
  EXPECT_EQ(later->unlocks, 0);
  EXPECT_TRUE(controller->allowToMove);
  EXPECT_EQ(rig->Position(), glm::vec3(0.0f));
}

// Two ranks reached while the rank-up panel stays open: the buildings of both open when it
// closes (the camera visits the first), and the panel pays both rewards.
TEST_F(GameControllerTest, RanksReachedBehindTheOpenPanelAreAllPaidAndUnlocked) {
  Node* rig = engine.CreateNode("Rig");
  rig->AddComponent<CameraScript>();
  LockedBuilding* atTwo = AddBuilding("AtTwo", 2, {10, 0, 20});
  LockedBuilding* atThree = AddBuilding("AtThree", 3, {-10, 0, 0});
  LockedBuilding* atFour = AddBuilding("AtFour", 4, {50, 0, 0});
  StartGame();
  GameMaster::money = 0;
  // One point short of rank 2 (1 x 50), and further down 99 is one short of rank 3 (2 x 50). The
  // panel stays open in between, so both rewards add up: 200 + 400 = 600, and the larger offer is
  // three times that.
  GameMaster::rankProgress = 49;
  controller->AddRankProgress(1);
  ASSERT_TRUE(panel->node->IsActive());
  GameMaster::rankProgress = 99;
  controller->AddRankProgress(1);
  EXPECT_EQ(GameMaster::rank, 3);
  EXPECT_EQ(panel->levelTxt->text, "3");
  EXPECT_EQ(panel->amountTxt->text, "$600") << "200 for rank 2 and 400 for rank 3";
  EXPECT_EQ(panel->rvTxt->text, "$1800");

  // Closing the panel is what pays the plain amount and opens the buildings; until then both are
  // pending.
  panel->Close();
  EXPECT_EQ(GameMaster::money, 600);
  EXPECT_EQ(atTwo->unlocks, 1);
  EXPECT_EQ(atThree->unlocks, 1) << "the skipped rank's building opens too";
  EXPECT_EQ(atFour->unlocks, 0);
  Run(1.5f);
  EXPECT_NEAR(glm::distance(rig->Position(), atTwo->node->Position()), 0.0f, 1e-3f);

  GameMaster::rankProgress = 149;
  controller->AddRankProgress(1);
  EXPECT_EQ(panel->amountTxt->text, "$600") << "the next opening starts afresh: rank 4 alone";
}

}  // namespace
