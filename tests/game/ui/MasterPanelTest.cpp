/*
 * Checks how the master panel shows and changes the punching styles. Each test sets money or rank
 * in GameMaster, opens the panel and calls Select on a row, then compares the row's widgets with
 * the static state. A row is either locked by rank, offered at a price, learnt or equipped, and
 * the tests cover the moves between these. SetAll and OnSelect stand for a refresh after money or
 * rank has changed while the panel is open.
 */
#include <gtest/gtest.h>

#include "game/state/AbbrevationUtility.h"
#include "tests/game/ui/MasterFixture.h"

namespace {

class MasterPanelTest : public MasterFixture {
 protected:
  void Open() {
    // Set before the panel is shown, because the panel needs to know which house's figure
    // demonstrates the chosen style.
    masters->master = house;  // as the house's entrance does
    windows->ShowMasterPanel();
  }
};

TEST_F(MasterPanelTest, OpeningRenumbersTheRowsByTheirPlaceAndDescribesThePower) {
  GameMaster::rank = 3;
  Open();
  // The bonus follows from the row's place at 3% a step, so row 2 reads +6%. Row 0, the default
  // style, has its own text.
  const char* const descriptions[] = {"> Your Default Punching Skill!", "> Increase Power +3%", "> Increase Power +6%",
                                      "> Increase Power +9%"};
  for (size_t i = 0; i < masters->lines.size(); ++i) {
    EXPECT_EQ(Line(i).number, static_cast<int>(i));
    EXPECT_EQ(Line(i).descriptionTxt->text, descriptions[i]);
    EXPECT_EQ(Line(i).titleTxt->text, Line(i).title);
  }
}

TEST_F(MasterPanelTest, ARowAboveTheRankShowsItsRankAndNoButton) {
  GameMaster::rank = 2;
  GameMaster::money = 100000;
  Open();
  MasterLine& locked = Line(3);
  EXPECT_TRUE(locked.rankHolder->IsActive());
  EXPECT_FALSE(locked.openHolder->IsActive());
  // Checked in the hierarchy, since the button is hidden through its parent, openHolder.
  EXPECT_FALSE(locked.btnHolder->IsActiveInHierarchy());
  EXPECT_EQ(locked.rankTxt->text, "UNLOCK<br>AT RANK 3");
  GameMaster::rank = 3;
  masters->SetAll();
  EXPECT_FALSE(locked.rankHolder->IsActive());
  EXPECT_TRUE(locked.btnHolder->IsActiveInHierarchy());
}

TEST_F(MasterPanelTest, AnUnaffordableStyleShowsADisabledLearnButtonWithItsPrice) {
  // One short of row 2's price of 1000 but enough for row 1 at 500. Exactly 1000 is enough later,
  // so the limit is inclusive.
  GameMaster::money = 999;
  Open();
  MasterLine& row = Line(2);
  EXPECT_TRUE(row.btnHolder->IsActiveInHierarchy());
  EXPECT_FALSE(ButtonOf(row).interactable);
  EXPECT_EQ(row.learnTxt->text, "<size=60%>Learn</size><br>$" + AbbrevationUtility::AbbreviateNumber(1000.0f));
  EXPECT_TRUE(ButtonOf(Line(1)).interactable);  // 500
  GameMaster::money = 1000;
  masters->OnSelect();
  EXPECT_TRUE(ButtonOf(row).interactable);
}

TEST_F(MasterPanelTest, TheEquippedStyleShowsItsMarkAndNoButton) {
  Open();
  EXPECT_TRUE(Line(0).equippedHolder->IsActive());
  EXPECT_FALSE(Line(0).btnHolder->IsActive());
  EXPECT_FALSE(Line(1).equippedHolder->IsActive());
  EXPECT_TRUE(Line(1).btnHolder->IsActive());
}

TEST_F(MasterPanelTest, LearningTakesThePriceOnceThenEquipsTheStyle) {
  GameMaster::money = 1500;
  Open();
  Line(2).Select();
  // 1500 - 1000 = 500: the price is taken once, though the same call both learns and equips.
  EXPECT_EQ(GameMaster::money, 500);
  EXPECT_TRUE(GameMaster::unlockMaster.Contains(2));
  EXPECT_EQ(GameMaster::masterMove, 2);
  EXPECT_EQ(SuccessCount(), 1);
  EXPECT_TRUE(Line(2).equippedHolder->IsActive());
  EXPECT_FALSE(Line(2).btnHolder->IsActive());
  EXPECT_FALSE(Line(0).equippedHolder->IsActive());
  EXPECT_EQ(Line(0).learnTxt->text, "Equipe");
  EXPECT_EQ(figure->CurrentState(0), "2");  // the master demonstrates the new style
}

TEST_F(MasterPanelTest, ALearntStyleIsEquippedForFree) {
  GameMaster::money = 1500;
  Open();
  Line(2).Select();
  Line(0).Select();
  EXPECT_EQ(GameMaster::masterMove, 0);
  EXPECT_EQ(Line(2).learnTxt->text, "Equipe");
  EXPECT_TRUE(ButtonOf(Line(2)).interactable);
  GameMaster::money = 0;
  masters->SetAll();
  EXPECT_TRUE(ButtonOf(Line(2)).interactable);  // learnt: no money needed
  Line(2).Select();
  EXPECT_EQ(GameMaster::money, 0);
  EXPECT_EQ(GameMaster::masterMove, 2);
  // Learning 2, going back to 0 and taking 2 again each signal success, but only the first adds a
  // style, so the learnt list ends as 0 and 2.
  EXPECT_EQ(SuccessCount(), 3);
  EXPECT_EQ(GameMaster::unlockMaster.size(), 2u);  // learnt once
}

TEST_F(MasterPanelTest, LearningWithoutEnoughMoneyChangesNothing) {
  GameMaster::money = 999;
  Open();
  const size_t learnt = GameMaster::unlockMaster.size();
  // Called directly, past the disabled button, so Select itself has to compare the money with the
  // price.
  Line(2).Select();  // as if the money fell after the last refresh
  EXPECT_EQ(GameMaster::money, 999);
  EXPECT_EQ(GameMaster::unlockMaster.size(), learnt);
  EXPECT_FALSE(GameMaster::unlockMaster.Contains(2));
  EXPECT_EQ(GameMaster::masterMove, 0);
  EXPECT_EQ(SuccessCount(), 0);
  EXPECT_TRUE(Line(0).equippedHolder->IsActive());
}

TEST_F(MasterPanelTest, LearningStoresTheMoneyInTheSaveFile) {
  GameMaster::money = 800;
  Open();
  // Removes any save written so far, so the file found at the end can only come from Select.
  ForgetSave();
  Line(1).Select();
  EXPECT_TRUE(SaveFileExists());
}

TEST_F(MasterPanelTest, SelectingWobblesTheRow) {
  GameMaster::money = 1500;
  Open();
  Node* row = Line(1).node;
  Line(1).Select();
  // Five frames, about 0.083 s, which lands in the middle of the swing.
  Run(0.08f);
  EXPECT_GT(glm::length(row->LocalScale() - glm::vec3(1.0f)), 0.01f);
  Run(1.0f);  // the swing comes back to rest
  EXPECT_NEAR(row->LocalScale().x, 1.0f, 1e-3f);
}

}  // namespace
