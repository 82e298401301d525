/*
 * Plays the first steps of a new game and checks after each that tutorial arrow, quest pointer,
 * badge and payment pins name the same goal. The tests change what the tutorial looks at (corn
 * carried, money, land price, opened nodes), run a frame and compare the results. While the
 * tutorial leads, no pin may show; once it is complete the pins and the storage trail return and
 * the pointer moves on. The last two tests cover the drag hint and the pointer's test for lying
 * over the interface.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIRect.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/TutorialScript.h"
#include "game/harvest/Collectibles.h"
#include "game/player/PlayerMovement.h"
#include "game/state/FarmIndex.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/DragHint.h"
#include "game/ui/QuestBadge.h"
#include "game/ui/QuestGuide.h"
#include "game/ui/WindowQuestPointer.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// A new game in the real scene: the tutorial, the quest pointer with its badge and the
// payment spots' pins have to agree on one next goal.
class NextGoalScene : public GameSceneFixture {
 protected:
  NextGoalScene() : GameSceneFixture("next-goal") {}
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the tutorial
    // and the guide without checking them.
    ASSERT_EQ(error, std::nullopt);
    Frame();
    tutorial = engine.FindObjectOfType<TutorialScript>();
    guide = engine.FindObjectOfType<QuestGuide>();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(guide, nullptr);
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  Node* Player() const { return GameController::_instance->mainPlayer.Get(); }
  // Hands over corn one piece at a time through the player's own collecting method, so the
  // tutorial sees it as it would in play.
  void Carry(int count) {
    auto* player = Player()->GetComponent<PlayerMovement>();
    for (int i = 0; i < count; ++i) player->CollectCorn(GameController::_instance->CreateCorn(0)->GetComponent<Collectibles>(), true);
  }
  Node* Target() const { return guide->pointer->target.Get(); }
  const QuestBadge& Badge() const { return *guide->badge; }
  // The one arrow the tutorial shows now; for the row of corn arrows, its middle one.
  Node* TutorialArrow() const {
    // The single arrows are asked first and the corn row only when none of them is active. With 5
    // corn arrows the middle one is child 2. The result is null when the tutorial shows nothing.
    for (const Ref<Node>& arrow : {tutorial->sellArrow, tutorial->landArrow, tutorial->buyArrow})
      if (arrow->IsActiveInHierarchy()) return arrow.Get();
    return tutorial->cornArrows->IsActiveInHierarchy() ? tutorial->cornArrows->GetChild(tutorial->cornArrows->ChildCount() / 2) : nullptr;
  }
  // A spot may have no pin at all, so the arrow is checked before its state.
  int PinsShown() const {
    int shown = 0;
    for (Trigger_Open* spot : FarmIndex::Current()->All<Trigger_Open>())
      if (spot->arrow && spot->arrow->IsActiveInHierarchy()) ++shown;
    return shown;
  }
  // Checked on the very frame the game state changes, not some refreshes later.
  void ExpectOneGoal(const std::string& picture, const std::string& price = "") {
    Frame();
    // Without this check two null pointers would compare equal below and pass. A failure here
    // leaves only this helper; the calling test runs on.
    ASSERT_NE(TutorialArrow(), nullptr);
    EXPECT_EQ(Target(), TutorialArrow()) << "the pointer follows the tutorial's arrow";
    EXPECT_EQ(PinsShown(), 0) << "no pin over a spot while the tutorial leads";
    EXPECT_EQ(Badge().Picture(), picture);
    // With the default argument the badge has to show no price at all.
    EXPECT_EQ(Badge().Price(), price);
  }

  TutorialScript* tutorial = nullptr;
  QuestGuide* guide = nullptr;
};

TEST_F(NextGoalScene, ThePointerTheTutorialAndThePinsShowOneGoalAtEveryStep) {
  ExpectOneGoal(guide->harvestPicture);
  EXPECT_FALSE(tutorial->sellTrail->IsActiveInHierarchy()) << "no trail to the storage while harvesting";

  // Exactly the amount the tutorial asks for, which moves the goal from harvesting to selling.
  Carry(static_cast<int>(TutorialScript::cornToSell));
  ExpectOneGoal(guide->sellPicture);
  EXPECT_TRUE(tutorial->sellTrail->IsActiveInHierarchy());

  GameMaster::money = TutorialScript::moneyForLand;
  const BuyableObject* land = tutorial->groundOn->GetParent()->GetComponent<BuyableObject>();
  ASSERT_NE(land, nullptr);
  // Guards the case below: only if the land costs more than the sum that makes the tutorial point
  // to it can the badge show a price out of reach.
  ASSERT_GT(land->coinToOpen, GameMaster::money);
  ExpectOneGoal(guide->moneyPicture, "$" + std::to_string(land->coinToOpen));
  EXPECT_FALSE(Badge().Affordable()) << "the first land costs more than the money that points to it";
  GameMaster::money = land->coinToOpen;
  // The badge takes in new money on a frame. Having exactly the price counts as affordable.
  Frame();
  EXPECT_TRUE(Badge().Affordable());

  // Stepping off a spot shows its pin again; the tutorial keeps it hidden.
  Trigger_Open* spot = FarmIndex::Current()->All<Trigger_Open>().front();
  // The exit is reported by hand, with no entry before it, because leaving is what brings a pin
  // back.
  spot->OnTriggerExit(*Player()->GetComponentInChildren<Collider>());
  ExpectOneGoal(guide->moneyPicture, "$" + std::to_string(land->coinToOpen));
}

TEST_F(NextGoalScene, CompletingTheTutorialBringsThePinsAndTheTrailBack) {
  ASSERT_EQ(PinsShown(), 0);
  // Puts the farm in the state the tutorial waits for, without paying: nothing left to pay on the
  // land, the ground open and the upgrade house open. The next frame then marks the tutorial as
  // complete.
  tutorial->groundOn->GetParent()->GetComponent<BuyableObject>()->coinToOpen = 0;
  tutorial->groundOn->SetActive(true);
  tutorial->upgradeHouseOn->SetActive(true);
  Frame();
  EXPECT_TRUE(GameMaster::tutorial);
  EXPECT_GT(PinsShown(), 0);
  // Finished spots are skipped, as they have nothing left to sell and need no pin.
  for (Trigger_Open* spot : FarmIndex::Current()->All<Trigger_Open>())
    if (spot->arrow && !spot->IsDone()) {
      EXPECT_TRUE(spot->arrow->IsActiveInHierarchy()) << spot->node->Path();
    }
  EXPECT_TRUE(engine.Find("Decorations/StorageArrows")->IsActiveInHierarchy());
  // Asks for the new goal at once, so the check does not depend on when the guide next refreshes
  // itself.
  guide->Refresh();
  EXPECT_NE(Target(), nullptr) << "the pointer goes on to the farm's next goal";
}

TEST_F(NextGoalScene, TheDragHintStaysUntilTheFarmerFirstWalks) {
  DragHint* hint = engine.FindObjectOfType<DragHint>();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->hint->IsActiveInHierarchy());
  // 120 frames of 1/60 s are two seconds of standing still, so a hint that ran on a short timer
  // would fail here.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_TRUE(hint->hint->IsActiveInHierarchy()) << "standing still keeps it";
  Player()->SetPosition(Player()->Position() + glm::vec3(2.0f, 0.0f, 0.0f));
  Frame();
  EXPECT_FALSE(hint->hint->IsActiveInHierarchy());
  // Back on the starting point, so a hint judged only by the distance from there would show again.
  Player()->SetPosition(Player()->Position() - glm::vec3(2.0f, 0.0f, 0.0f));
  Frame();
  EXPECT_FALSE(hint->hint->IsActiveInHierarchy()) << "once gone it stays gone";
}

// The pointer fades over the HUD's pills and the power-up timer, not only over buttons.
TEST_F(NextGoalScene, ThePointerCountsTheHudAndThePowerUpTimerAsInterface) {
  WindowQuestPointer& pointer = *guide->pointer;
  Node* arrow = pointer.pointerRectTransformChild->node;
  // The timer is switched on by hand and gets a frame before its screen bounds are read.
  engine.Find("Canvas/PowerUps/PowerTimer")->SetActive(true);
  Frame();
  for (const char* path : {"Canvas/PowerUps/PowerTimer", "Canvas/Top/MoneyPanel", "Canvas/Top/CornPanel", "Canvas/Top/Rank/Back"}) {
    // The arrow is put on the centre of each element's bounds, which makes the test independent of
    // the layout's exact numbers.
    const LocalRect box = engine.Find(path)->GetComponent<UIRect>()->ScreenBounds();
    arrow->SetPosition(glm::vec3(box.Center(), 0.0f));
    EXPECT_TRUE(pointer.IsOverOtherUIElement()) << path;
  }
  // A screen point outside the four elements, to show that the test does not answer true
  // everywhere.
  arrow->SetPosition(glm::vec3(10.0f, 400.0f, 0.0f));
  EXPECT_FALSE(pointer.IsOverOtherUIElement()) << "over the world";
}

}  // namespace
