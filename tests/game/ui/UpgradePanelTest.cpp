/*
 * Drives the upgrade panel through what a player can do: open it, buy a level, take a free level
 * for a video, or walk in and out of the upgrade house. Tests put money, levels and unlock flags
 * into GameMaster, open the panel, act on a row, and compare the row's texts with the state left
 * behind. Rows show what the last refresh wrote, so state changed after Open() appears only after
 * SetAll(), a purchase, a reward or another opening. Tests about saving call ForgetSave() just
 * before the action, so a save found afterwards comes from that action.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/AnalyticsSink.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/SaveTable.h"
#include "game/ui/UpgradeHouse.h"
#include "tests/game/ui/UpgradePanelFixture.h"

namespace {

using M = UpgradeModel;

class UpgradePanelTest : public UpgradePanelFixture {
 protected:
  // The service statics are cleared first, while the HUD still exists, and the base fixture is
  // taken down last.
  void TearDown() override {
    AdvertisementManager::ResetStatics();
    AnalyticsManager::ResetStatics();
    AnalyticsSink::Reset();
    UpgradePanelFixture::TearDown();
  }
};

TEST_F(UpgradePanelTest, ANewGameShowsTheFirstThreeUpgradesAtLevelOneAndLocksTheRest) {
  Open();
  // A fatal check, because the loops below index rows by number and need all of them to exist.
  ASSERT_EQ(upgrades->lines.size(), static_cast<size_t>(upgradeModelCount));
  const char* prices[] = {"$200", "$300", "$500"};
  for (int i = 0; i < 3; ++i) {
    const UpgradeLine& row = Row(static_cast<M>(i));
    EXPECT_EQ(row.model, static_cast<M>(i));
    EXPECT_FALSE(IsLocked(row));
    EXPECT_EQ(row.levelTxt->text, "Level 1");
    EXPECT_EQ(row.amountTxt->text, prices[i]);
  }
  // The remaining rows depend on the worker and idle corn flags, which are both off in a new game.
  for (int i = 3; i < upgradeModelCount; ++i) EXPECT_TRUE(IsLocked(Row(static_cast<M>(i)))) << "row " << i;
}

struct RowCase {
  UpgradeModel model;
  const char* title;
  const char* description;
  const char* icon;
  const char* price;
};

class UpgradeRowTest : public UpgradePanelTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(UpgradeRowTest, AnUnlockedRowShowsItsIconTextsLevelAndPrice) {
  const RowCase c = GetParam();
  // Both flags are set so that any model in the table has an open row. They and the level are
  // written before Open(), whose refresh reads them.
  GameMaster::isWorkerUnlocked = true;
  GameMaster::isIdleCornUnlocked = true;
  *UpgradeCatalogue::Find(c.model)->level = 12;
  Open();
  const UpgradeLine& row = Row(c.model);
  EXPECT_FALSE(IsLocked(row));
  EXPECT_EQ(row.title->text, c.title);
  EXPECT_EQ(row.description->text, c.description);
  EXPECT_EQ(row.upgradeImg->sprite, c.icon);
  EXPECT_EQ(row.levelTxt->text, "Level 12");
  EXPECT_EQ(row.amountTxt->text, c.price);
}

// Level 12: 12 x B x 2 past a step of 11, 12 x B below a step of 20 or 40, 12 x 400 without.
INSTANTIATE_TEST_SUITE_P(
    Table, UpgradeRowTest,
    ::testing::Values(RowCase{M::punchPower, "Hit Power", "> Increase Hit Damage!", "fist", "$4800"},
                      RowCase{M::playerSpeed, "Speed", "> Increase Player Speed!", "shoe", "$7200"},
                      RowCase{M::magnet, "Magnet", "> Collect Corn On Hit!", "magnet", "$6000"},
                      RowCase{M::idleCornSpeed, "Storage Production", "> Increase The Storage Production!",
                              "silo_clock", "$6000"},
                      RowCase{M::idleCornMax, "Storage Max", "> Increase Storage Capacity!", "silo_box", "$4800"},
                      RowCase{M::workerSpeed, "Worker Speed", "> Increase Worker Speed!", "worker_shoe", "$7200"},
                      RowCase{M::workerMax, "Worker Max", "> Increase The Worker Capacity!", "worker_bag", "$2400"},
                      RowCase{M::workerPower, "Worker Power", "> Increase Worker Punch Power!", "worker_fist",
                              "$4800"},
                      RowCase{M::workerHouseMax, "Labor House Max", "> Increase The Worker House Capacity!", "house",
                              "$4800"}));

TEST_F(UpgradePanelTest, LargePricesAreAbbreviated) {
  // 100 / 11 is 9 in whole numbers, so the multiplier is 10 and the price 200000, shown in
  // thousands with one decimal.
  GameMaster::lvl_PunchPower = 100;  // 100 x 200 x 10
  Open();
  EXPECT_EQ(Row(M::punchPower).amountTxt->text, "$200.0K");
}

TEST_F(UpgradePanelTest, TheBuyButtonIsEnabledExactlyWhenTheMoneyCoversThePrice) {
  // One short of the price of 200 and then exactly 200, which pins the comparison: equal money is
  // enough.
  GameMaster::money = 199;
  Open();
  EXPECT_FALSE(Row(M::punchPower).buyBtn->interactable);
  GameMaster::money = 200;
  // Refreshes the rows in place, without closing and reopening the panel.
  upgrades->SetAll();
  EXPECT_TRUE(Row(M::punchPower).buyBtn->interactable);
}

TEST_F(UpgradePanelTest, BuyingPaysRaisesTheLevelSavesAndShowsTheNextPrice) {
  GameMaster::money = 200;
  Open();
  // Dropped after opening, so the file found below can only have been written by the purchase.
  ForgetSave();
  Row(M::punchPower).BuyLine();
  EXPECT_EQ(GameMaster::money, 0);
  EXPECT_EQ(GameMaster::lvl_PunchPower, 2);
  EXPECT_EQ(GameMaster::lvl_PlayerSpeed, 1);
  EXPECT_TRUE(SaveFileExists());
  EXPECT_EQ(Row(M::punchPower).levelTxt->text, "Level 2");
  // The price of the level after this one: 2 x 200 x 1, still below the step at 11.
  EXPECT_EQ(Row(M::punchPower).amountTxt->text, "$400");
  EXPECT_EQ(windows->moneyTxt->text, "$0");
  EXPECT_FALSE(Row(M::playerSpeed).buyBtn->interactable) << "every row shows the new affordability";
}

TEST_F(UpgradePanelTest, BuyingWhenTheMoneyFellSinceTheRefreshChangesNothing) {
  GameMaster::money = 300;
  Open();
  // The row was refreshed with 300, exactly its price, so its button is enabled. BuyLine() must
  // compare the price with the money held now, or the balance would drop to -1.
  GameMaster::money = 299;
  ForgetSave();
  Row(M::playerSpeed).BuyLine();
  EXPECT_EQ(GameMaster::money, 299);
  EXPECT_EQ(GameMaster::lvl_PlayerSpeed, 1);
  EXPECT_FALSE(SaveFileExists());
  EXPECT_EQ(Row(M::playerSpeed).amountTxt->text, "$300");
}

// A save never holds a level past the save table's bound, so the game sells none past it.
TEST_F(UpgradePanelTest, ALevelAtItsHighestIsNotSoldAndTakesNoMoney) {
  // Starts on the bound itself, so the very next purchase is the one to refuse. The refusal has to
  // come before payment, otherwise the money would be gone with no level gained.
  GameMaster::lvl_workerHouseMax = SaveTable::Highest(&GameMaster::lvl_workerHouseMax);
  GameMaster::isWorkerUnlocked = true;
  GameMaster::money = 2000000000;
  Open();
  ForgetSave();
  Row(M::workerHouseMax).BuyLine();
  EXPECT_EQ(GameMaster::money, 2000000000);
  EXPECT_EQ(GameMaster::lvl_workerHouseMax, SaveTable::maxHolderLevel);
  EXPECT_FALSE(SaveFileExists());
}

TEST_F(UpgradePanelTest, ALockedRowKeepsWhatItShowedBefore) {
  GameMaster::isWorkerUnlocked = true;
  Open();
  EXPECT_EQ(Row(M::workerMax).amount, 200);
  GameMaster::isWorkerUnlocked = false;
  // At level 4 an open row would read "Level 4" and cost 4 x 200 = 800. Amount and text stay at
  // 200 and "Level 1", which shows that the refresh skips the contents of a locked row.
  GameMaster::lvl_workerMax = 4;
  upgrades->SetAll();
  EXPECT_TRUE(IsLocked(Row(M::workerMax)));
  EXPECT_EQ(Row(M::workerMax).amount, 200);
  EXPECT_EQ(Row(M::workerMax).levelTxt->text, "Level 1");
}

TEST_F(UpgradePanelTest, UnlockFlagsOpenTheirRows) {
  // Only the idle corn flag is set: its two rows open, while the worker rows, which hang on the
  // other flag, stay shut.
  GameMaster::isIdleCornUnlocked = true;
  Open();
  EXPECT_FALSE(IsLocked(Row(M::idleCornSpeed)));
  EXPECT_FALSE(IsLocked(Row(M::idleCornMax)));
  EXPECT_TRUE(IsLocked(Row(M::workerSpeed)));
  EXPECT_TRUE(IsLocked(Row(M::workerHouseMax)));
}

TEST_F(UpgradePanelTest, ASecondActivationReusesTheRows) {
  Open();
  windows->CloseUpgradePanel();
  // Changed while the panel is closed, so the new text proves that reopening refreshes the rows.
  GameMaster::lvl_magnet = 3;
  Open();
  EXPECT_EQ(upgrades->lines.size(), static_cast<size_t>(upgradeModelCount));
  // Rows built afresh on each opening would leave 18 children under the holder instead of 9.
  EXPECT_EQ(upgrades->holder->ChildCount(), upgradeModelCount);
  EXPECT_EQ(Row(M::magnet).levelTxt->text, "Level 3");
}

TEST_F(UpgradePanelTest, TheUpgradePanelNeitherStopsNorFreesMovement) {
  windows->ShowUpgradePanel();
  EXPECT_TRUE(upgrades->node->IsActive());
  EXPECT_TRUE(controller->allowToMove);
  windows->CloseUpgradePanel();
  EXPECT_FALSE(upgrades->node->IsActive());
  EXPECT_TRUE(controller->allowToMove);
  // With the flag already off, a close that simply switched movement on would release a hold that
  // belongs to another panel.
  controller->allowToMove = false;  // held by another panel meanwhile
  windows->ShowUpgradePanel();
  windows->CloseUpgradePanel();
  EXPECT_FALSE(controller->allowToMove);
}

TEST_F(UpgradePanelTest, TheUpgradeHouseOpensThePanelForThePlayerOnly) {
  auto* house = engine.CreateNode("UpgradeHouse")->AddComponent<UpgradeHouse>();
  Node* player = engine.CreateNode("Player");
  player->tag = "Player";
  auto* body = player->AddComponent<BoxCollider>();
  Node* worker = engine.CreateNode("Worker");
  worker->tag = "AI";
  auto* other = worker->AddComponent<BoxCollider>();
  // The trigger methods are called directly, so no physics step is needed. The worker goes first
  // on entering and on leaving: it must neither open a closed panel nor close the one the player
  // has open.
  house->OnTriggerEnter(*other);
  EXPECT_FALSE(upgrades->node->IsActive());
  house->OnTriggerEnter(*body);
  EXPECT_TRUE(upgrades->node->IsActive());
  house->OnTriggerExit(*other);
  EXPECT_TRUE(upgrades->node->IsActive());
  house->OnTriggerExit(*body);
  EXPECT_FALSE(upgrades->node->IsActive());
}

class UpgradeVideoTest : public UpgradePanelTest {
 protected:
  void SetUp() override {
    UpgradePanelTest::SetUp();
    Node* services = engine.CreateNode("Services");
    ads = services->AddComponent<AdvertisementManager>();
    services->AddComponent<AnalyticsManager>();
    // Gives the new services a frame to start; the sink is emptied afterwards so that events from
    // starting up are not counted.
    engine.Frame(1.0f / 60.0f);
    AnalyticsSink::Reset();
  }
  // Counts the lines that hold the name in the exact form "name":"...". The closing quote keeps a
  // longer name with the same beginning from matching.
  int CountEvents(const std::string& name) const {
    int n = 0;
    for (const std::string& line : AnalyticsSink::Lines())
      if (line.find("\"name\":\"" + name + "\"") != std::string::npos) ++n;
    return n;
  }
  AdvertisementManager* ads = nullptr;
};

TEST_F(UpgradeVideoTest, AWatchedVideoGrantsAFreeLevelOfTheRequestedUpgrade) {
  GameMaster::isWorkerUnlocked = true;
  GameMaster::lvl_workerMax = 4;
  // Well under the price of 800 at level 4, so reaching level 5 with the 50 untouched shows that
  // the reward goes round the payment.
  GameMaster::money = 50;
  Open();
  Row(M::workerMax).RVLine();
  EXPECT_EQ(upgrades->RequestedModel(), M::workerMax);
  EXPECT_EQ(ads->ModeString(), "UpgradeLine");
  ForgetSave();
  // Called directly in place of a finished video. It takes no model, so it relies on the request
  // that RVLine() left with the panel.
  upgrades->GetReward();
  EXPECT_EQ(GameMaster::lvl_workerMax, 5);
  EXPECT_EQ(GameMaster::money, 50);
  EXPECT_TRUE(SaveFileExists());
  EXPECT_EQ(Row(M::workerMax).levelTxt->text, "Level 5");
  EXPECT_EQ(CountEvents("RV_Up_workerMax"), 2) << "one event on each of the two services";
}

TEST_F(UpgradeVideoTest, ARewardAfterThePanelClosedStillGrantsTheLastRequest) {
  Open();
  Row(M::magnet).RVLine();
  // Replaces the magnet request: one model is remembered, not a queue, so a single reward raises
  // playerSpeed alone. Closing the panel must not clear it, since the reward may arrive later.
  Row(M::playerSpeed).RVLine();
  windows->CloseUpgradePanel();
  upgrades->GetReward();
  EXPECT_EQ(GameMaster::lvl_PlayerSpeed, 2);
  EXPECT_EQ(GameMaster::lvl_magnet, 1);
}

}  // namespace
