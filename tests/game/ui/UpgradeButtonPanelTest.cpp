/*
 * Tests the upgrade shop from the step onto a house's pad to the bought or gifted level. A house's
 * trigger hands itself to the one shared panel, which fills its slots from that house's list; a
 * slot then pays with money or asks for a rewarded video. Both ways raise a level in GameMaster,
 * save, and squash the building of the house, but only a paid one vibrates and wobbles the level.
 * Prices and buttons are worked out on a refresh, so a test that changes money or the list calls
 * SetAll again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/LocalVibrationService.h"
#include "engine/platform/RewardedVideoListener.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/VibrationManager.h"
#include "game/ui/UpgradeButton.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/UpgradeTrigger.h"
#include "tests/game/ui/HudFixture.h"

namespace {

using M = UpgradeModel;

// The HUD with the upgrade house panel (closed) and its three slots, two houses, the player,
// the haptics and the two ad services.
class UpgradeButtonPanelTest : public HudFixture {
 protected:
  UpgradeButtonPanel* shop = nullptr;
  UpgradeTrigger* first = nullptr;
  UpgradeTrigger* second = nullptr;
  BoxCollider* player = nullptr;
  AdvertisementManager* ads = nullptr;

  // The base fixture goes first because the panel hangs under its window manager. The slots are in
  // place before the panel is registered there, and the houses find the panel through it.
  void SetUp() override {
    HudFixture::SetUp();
    Node* panelNode = windows->node->CreateChild("UpgradeButtonPanel");
    panelNode->SetActive(false);
    shop = panelNode->AddComponent<UpgradeButtonPanel>();
    shop->images.sprites = {"fist",        "shoe",       "magnet",      "silo_clock", "silo_box",
                            "worker_shoe", "worker_bag", "worker_fist", "house"};
    for (int i = 0; i < 3; ++i) shop->buttons.emplace_back(BuildSlot(panelNode, i));
    windows->upgradeButtonPanel = shop;
    first = BuildHouse("HouseA", {M::punchPower, M::playerSpeed, M::magnet});
    second = BuildHouse("HouseB", {M::workerMax, M::idleCornMax});
    Node* body = engine.CreateNode("Player");
    body->tag = "Player";
    player = body->AddComponent<BoxCollider>();
    Node* services = engine.CreateNode("Services");
    services->AddComponent<VibrationManager>();
    ads = services->AddComponent<AdvertisementManager>();
    services->AddComponent<AnalyticsManager>();
    engine.Frame(1.0f / 60.0f);
    // Drops events sent during start-up, so the tests count only their own.
    AnalyticsSink::Reset();
  }

  // The services keep static state that would carry over into the next test, so it is reset before
  // the base fixture takes the HUD down.
  void TearDown() override {
    AdvertisementManager::ResetStatics();
    AnalyticsManager::ResetStatics();
    VibrationManager::ResetStatics();
    AnalyticsSink::Reset();
    HudFixture::TearDown();
  }

  UpgradeButton* BuildSlot(Node* parent, int i) {
    Node* slotNode = parent->CreateChild("Slot" + std::to_string(i));
    slotNode->AddComponent<UIRect>();
    auto* slot = slotNode->AddComponent<UpgradeButton>();
    // The level text gets a holder of its own, because the wobble after a purchase scales this
    // node and not the whole slot.
    slot->levelHolder = slotNode->CreateChild("LevelHolder");
    slot->upgradeImg = AddImage(slotNode, "Icon", {96.0f, 96.0f});
    slot->title = AddText(slotNode, "Title");
    slot->levelTxt = AddText(slot->levelHolder.Get(), "Level");
    Node* buy = slotNode->CreateChild("Buy");
    buy->AddComponent<UIRect>();
    buy->AddComponent<Image>();
    slot->buyBtn = buy->AddComponent<Button>();
    slot->amountTxt = AddText(buy, "Amount");
    return slot;
  }

  UpgradeTrigger* BuildHouse(const std::string& name, std::vector<UpgradeModel> offer) {
    Node* houseNode = engine.CreateNode(name);
    auto* trigger = houseNode->AddComponent<UpgradeTrigger>();
    // The building is a child node, so the squash can scale it without touching the trigger's own
    // node.
    trigger->house = houseNode->CreateChild("Building");
    trigger->models = std::move(offer);
    return trigger;
  }

  UpgradeButton& Slot(size_t i) { return *shop->buttons.at(i); }
  // A squash shortens z only. The other two axes are compared exactly because the punch must not
  // touch them at all.
  static bool Squashed(const Node& building) {
    return building.LocalScale().z < 0.99f && building.LocalScale().x == 1.0f && building.LocalScale().y == 1.0f;
  }
  int CountEvents(const std::string& name) const {
    int n = 0;
    // Counts lines, not matches within a line. The closing quote in the pattern keeps a name from
    // matching a longer one that begins with it.
    for (const std::string& line : AnalyticsSink::Lines())
      if (line.find("\"name\":\"" + name + "\"") != std::string::npos) ++n;
    return n;
  }
  size_t Vibrations() const { return LocalVibrationService::Current()->Records().size(); }
};

TEST_F(UpgradeButtonPanelTest, AHouseShowsItsOfferAtHousePricesInANewGame) {
  first->OnTriggerEnter(*player);
  ASSERT_TRUE(shop->node->IsActive());
  const M models[] = {M::punchPower, M::playerSpeed, M::magnet};
  const char* prices[] = {"$90", "$300", "$500"};
  const char* titles[] = {"Hit Power", "Speed", "Magnet"};
  const char* icons[] = {"fist", "shoe", "magnet"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Slot(i).node->IsActive());
    EXPECT_EQ(Slot(i).model, models[i]);
    EXPECT_EQ(Slot(i).amountTxt->text, prices[i]);
    EXPECT_EQ(Slot(i).title->text, titles[i]);
    EXPECT_EQ(Slot(i).upgradeImg->sprite, icons[i]);
    EXPECT_EQ(Slot(i).levelTxt->text, "Level 1");
  }
  EXPECT_EQ(shop->GetModelAmount(M::punchPower), 90);
  // A value outside the enum falls back to a price of 100.
  EXPECT_EQ(shop->GetModelAmount(static_cast<M>(42)), 100);
}

TEST_F(UpgradeButtonPanelTest, SlotsPastTheOfferAreHiddenAndOnlyThreeAreShown) {
  second->OnTriggerEnter(*player);
  EXPECT_TRUE(Slot(0).node->IsActive());
  EXPECT_TRUE(Slot(1).node->IsActive());
  EXPECT_FALSE(Slot(2).node->IsActive());
  EXPECT_EQ(Slot(1).amountTxt->text, "$400");  // no lock here, even without an idle storage

  // Five models for three slots: the first three are shown in order, so slot 2 holds workerSpeed
  // and the last two are dropped.
  shop->SetPanel({M::workerHouseMax, M::workerPower, M::workerSpeed, M::punchPower, M::magnet});
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i).node->IsActive());
  EXPECT_EQ(Slot(2).model, M::workerSpeed);
}

TEST_F(UpgradeButtonPanelTest, AFourthSlotInTheSceneStaysHiddenAndTheHousesOwnListIsShown) {
  shop->buttons.emplace_back(BuildSlot(shop->node, 3));
  // The offer grows to four as well, so the extra slot cannot be hidden merely for want of a
  // model.
  first->models.push_back(M::workerPower);
  first->OnTriggerEnter(*player);
  EXPECT_FALSE(Slot(3).node->IsActive()) << "a house panel has three slots";
  // Changes the list in place after the panel has opened; the refresh has to pick it up.
  first->models[0] = M::idleCornSpeed;
  shop->SetAll();
  EXPECT_EQ(Slot(0).model, M::idleCornSpeed) << "the panel reads the house's list, not a copy";
}

TEST_F(UpgradeButtonPanelTest, TheBuyButtonIsEnabledExactlyWhenThePriceIsAffordable) {
  // One below the price of 90, then exactly the price: the limit itself is enough to buy. Slot 1
  // costs 300 and stays disabled at both.
  GameMaster::money = 89;
  first->OnTriggerEnter(*player);
  EXPECT_FALSE(Slot(0).buyBtn->interactable);
  GameMaster::money = 90;
  shop->SetAll();
  EXPECT_TRUE(Slot(0).buyBtn->interactable);
  EXPECT_FALSE(Slot(1).buyBtn->interactable);
}

TEST_F(UpgradeButtonPanelTest, BuyingPaysTheHousePriceVibratesWobblesAndSquashesTheHouse) {
  // At level 11 the price is 1980, which is 11 x 180. Paying it leaves 2000 - 1980 = 20, and the
  // next level costs 12 x 180 = 2160.
  GameMaster::lvl_PunchPower = 11;
  GameMaster::money = 2000;
  first->OnTriggerEnter(*player);
  ASSERT_EQ(Slot(0).amount, 1980);
  // Forgotten just before the purchase, so the save found afterwards was written by it.
  ForgetSave();
  Slot(0).BuyLine();
  EXPECT_EQ(GameMaster::money, 20);
  EXPECT_EQ(GameMaster::lvl_PunchPower, 12);
  EXPECT_EQ(Slot(0).levelTxt->text, "Level 12");
  EXPECT_EQ(Slot(0).amountTxt->text, "$2160");
  EXPECT_TRUE(SaveFileExists());
  ASSERT_EQ(Vibrations(), 1u);
  EXPECT_EQ(LocalVibrationService::Current()->Records()[0].durations, (std::vector<std::int64_t>{20, 40}));
  // A tenth of a second lands inside both animations, while the scales are still away from 1.
  Run(0.1f);
  const Node& holder = *Slot(0).levelHolder;
  EXPECT_LT(holder.LocalScale().y, 0.99f);
  // The wobble works on y alone, unlike the squash of the building.
  EXPECT_EQ(holder.LocalScale().x, 1.0f);
  EXPECT_TRUE(Squashed(*first->house));
  Run(1.0f);
  EXPECT_NEAR(first->house->LocalScale().z, 1.0f, 1e-4f);  // the punch comes back to rest
}

TEST_F(UpgradeButtonPanelTest, ABuyThatCannotBePaidDoesNothing) {
  // 500 is just the price of the magnet, so the slot is affordable when the panel opens. The money
  // then falls without a refresh, which means BuyLine has to check the balance itself and cannot
  // rely on the button's state.
  GameMaster::money = 500;
  first->OnTriggerEnter(*player);
  GameMaster::money = 100;  // fell since the refresh
  Slot(2).BuyLine();
  EXPECT_EQ(GameMaster::money, 100);
  EXPECT_EQ(GameMaster::lvl_magnet, 1);
  EXPECT_EQ(Vibrations(), 0u);
  // Time passes before the check, so an animation started late would still be seen.
  Run(0.1f);
  EXPECT_FALSE(Tween::IsTweening(Slot(2).levelHolder.Get()));
  EXPECT_FALSE(Tween::IsTweening(first->house.Get()));
}

TEST_F(UpgradeButtonPanelTest, TheSecondHouseEnteredGetsTheOfferAndTheSquashes) {
  GameMaster::money = 10000;
  first->OnTriggerEnter(*player);
  first->OnTriggerExit(*player);
  EXPECT_FALSE(shop->node->IsActive());
  second->OnTriggerEnter(*player);
  EXPECT_EQ(shop->current.Get(), second);
  EXPECT_EQ(Slot(0).model, M::workerMax);
  EXPECT_EQ(Slot(0).title->text, "Worker Max");
  // The squash has to follow the panel's current house; had the panel kept the first one, the
  // wrong building would move.
  Slot(0).BuyLine();
  Run(0.1f);
  EXPECT_TRUE(Squashed(*second->house));
  EXPECT_FALSE(Tween::IsTweening(first->house.Get()));
}

// Two pads side by side: stepping from one onto the next, the first one's exit comes after the
// second one's entry and must not close the offer the player now stands at.
TEST_F(UpgradeButtonPanelTest, LeavingAPadClosesOnlyThatPadsOwnPanel) {
  first->OnTriggerEnter(*player);
  // Entering the second pad makes its house the current one while the player still counts as
  // inside the first.
  second->OnTriggerEnter(*player);
  first->OnTriggerExit(*player);
  EXPECT_TRUE(shop->node->IsActive());
  EXPECT_EQ(shop->current.Get(), second);
  EXPECT_EQ(Slot(0).model, M::workerMax);
  second->OnTriggerExit(*player);
  EXPECT_FALSE(shop->node->IsActive());
}

TEST_F(UpgradeButtonPanelTest, OnlyThePlayerOpensAndClosesThePanel) {
  Node* worker = engine.CreateNode("Worker");
  worker->tag = "AI";
  auto* other = worker->AddComponent<BoxCollider>();
  first->OnTriggerEnter(*other);
  EXPECT_FALSE(shop->node->IsActive());
  // A refused entry must leave no trace: with the house set anyway, a later exit or refresh would
  // act on an offer nobody opened.
  EXPECT_FALSE(shop->current);
  first->OnTriggerEnter(*player);
  // A worker leaving the pad while the player shops must not close the panel.
  first->OnTriggerExit(*other);
  EXPECT_TRUE(shop->node->IsActive());
  // The open shop does not lock movement, so the player can simply walk off the pad.
  EXPECT_TRUE(controller->allowToMove);
  first->OnTriggerExit(*player);
  EXPECT_FALSE(shop->node->IsActive());
}

TEST_F(UpgradeButtonPanelTest, AWatchedVideoGrantsAFreeLevelAndSquashesWithoutVibrationOrWobble) {
  // 50 would not pay for this level, so the rise from 4 to 5 can only come from the video, and the
  // balance must stay at 50.
  GameMaster::money = 50;
  GameMaster::lvl_PlayerSpeed = 4;
  first->OnTriggerEnter(*player);
  // Only notes the wanted model and sets the ad mode; the level is granted when the ad reports
  // that it has finished.
  Slot(1).RVLine();
  EXPECT_EQ(shop->RequestedModel(), M::playerSpeed);
  EXPECT_EQ(ads->ModeString(), "UpgradeLineBtn");
  // The panel is closed by now, so both the requested model and the house to squash have to
  // outlive the exit.
  first->OnTriggerExit(*player);  // the reward arrives after the player left
  ForgetSave();
  ads->OnAdFinished("Rewarded_Android", ShowResult::finished);
  EXPECT_EQ(GameMaster::lvl_PlayerSpeed, 5);
  EXPECT_EQ(GameMaster::money, 50);
  EXPECT_TRUE(SaveFileExists());
  EXPECT_EQ(CountEvents("RV_Up_playerSpeed"), 2) << "one event on each of the two services";
  EXPECT_EQ(Vibrations(), 0u);
  Run(0.1f);
  EXPECT_TRUE(Squashed(*first->house));
  // The wobble belongs to a paid level, so the slot's holder must have no tween even while the
  // building is being squashed.
  EXPECT_FALSE(Tween::IsTweening(Slot(1).levelHolder.Get()));
}

}  // namespace
