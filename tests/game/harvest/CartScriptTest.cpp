/*
 * Takes a CartScript through its whole trip: loading from the player's stack, the wait, the drive,
 * the sale at the last waypoint and the return to park. Loading is driven by calling the trigger
 * callbacks by hand, while waiting and driving need frames of the world. The Cart fixture lays a
 * three-point route; CartSale cuts it to one point and adds a GameMaster with its own data
 * directory to look at saving. Money and power-ups are static state, so the fixtures reset them
 * around the tests.
 */
#include <unistd.h>

#include <string>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/WorldText.h"
#include "game/harvest/CartScript.h"
#include "game/harvest/MoneyParticle.h"
#include "game/harvest/ParticleManager.h"
#include "game/harvest/PowerUpManager.h"
#include "game/player/Grid3DLocal.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"
#include "tests/support/TestFiles.h"

namespace {

// The tests ask for the state names Idle and Walking; Drive is just the clip that the Walking
// state plays.
constexpr const char* kCartController = R"({
  "clips": {"Idle": {"length": 1, "loop": true}, "Drive": {"length": 0.5, "loop": true}},
  "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walking", "clip": "Drive"}]}]
})";

class Cart : public ::testing::Test {
 protected:
  Cart() {
    // Statics outlive a test, so money, buildings and power-ups left by an earlier one are dropped
    // before the cart is built.
    PowerUpManager::ResetStatics();
    GameMaster::money = 0;
    GameMaster::buildings.clear();
    cartNode = world.engine.CreateNode("Cart");
    auto* body = cartNode->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* volume = cartNode->AddComponent<BoxCollider>();
    volume->SetTrigger(true);
    volume->SetSize(glm::vec3(3.0f));
    anim = cartNode->AddComponent<Animator>();
    anim->controller = kCartController;
    cart = cartNode->AddComponent<CartScript>();
    cart->rb = body;
    cart->anim = anim;
    cart->box = world.engine.CreateNode("Load", cartNode)->AddComponent<Grid3DLocal>();
    wheel = world.engine.CreateNode("Wheel", cartNode);
    cart->tiers = {wheel};
    cart->smoke = world.engine.CreateNode("Smoke", cartNode);
    cart->smoke->SetActive(false);
    UseRoute({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    world.player->node->SetPosition({50, 0, 50});  // out of the loading volume
    playerVolume = world.player->node->AddComponent<BoxCollider>();
  }
  ~Cart() override { PowerUpManager::ResetStatics(); }

  // Replaces the whole route. Waypoint 0 is the parking place and the last one is where the load
  // is sold; nodes of an earlier route stay in the scene but are no longer on it.
  void UseRoute(const std::vector<glm::vec3>& points) {
    cart->positions.clear();
    for (const glm::vec3& p : points) {
      Node* waypoint = world.engine.CreateNode("Waypoint");
      waypoint->SetPosition(p);
      cart->positions.push_back(waypoint);
    }
  }
  // Kinds are carried in order, so the last is the top of the stack.
  void Carry(const std::vector<int>& kinds) {
    for (int kind : kinds) world.player->CollectCorn(world.MakePickup(kind), false);
  }
  int Carried() const { return static_cast<int>(world.player->cornTransforms.size()); }
  // Plays one physics step of the player standing in the volume and returns how many pieces the
  // cart gained. The player really stands far away, so these calls are the loading steps and the
  // counts stay exact. On a one-waypoint route the piece is sold within the step, so there the
  // result says nothing.
  int LoadStep() {
    const size_t before = cart->cornTransforms.size();
    cart->OnTriggerStay(*playerVolume);
    return static_cast<int>(cart->cornTransforms.size() - before);
  }
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> shown;
    for (const auto& t : world.particles->texts) shown.push_back(t->GetComponent<MoneyParticle>()->txt->text);
    return shown;
  }
  // The cart starts at the origin, which is also waypoint 0, so this is its distance from the
  // parking place.
  float Moved() const { return glm::distance(cartNode->Position(), glm::vec3(0.0f)); }

  HarvestWorld world;
  Node* cartNode = nullptr;
  CartScript* cart = nullptr;
  Animator* anim = nullptr;
  Node* wheel = nullptr;
  BoxCollider* playerVolume = nullptr;
};

TEST_F(Cart, TheFirstPieceMakesTheCartReadyForTheFirstWaypoint) {
  Carry({0, 1, 2});
  cart->OnTriggerEnter(*playerVolume);
  EXPECT_EQ(LoadStep(), 1);
  EXPECT_TRUE(cart->readyToGo);
  EXPECT_FALSE(cart->backToHouse);
  EXPECT_EQ(cart->target, cart->positions[1]);
  EXPECT_EQ(cart->currentPos, 1);
  EXPECT_EQ(cart->speed, 7.0f);
  // A piece is worth 2, 4 or 6 for kind 0, 1 or 2, and the stack is unloaded from the top, so the
  // kind carried last counts first.
  EXPECT_EQ(cart->amount, 6) << "the top piece, kind 2";
  EXPECT_EQ(cart->cornTransforms[0]->GetParent(), cart->box->node);
  EXPECT_EQ(Carried(), 2);
}

TEST_F(Cart, LoadsFasterTheLongerThePlayerStays) {
  // Enough for the whole run: 99 single steps, one or two pieces at step 100 and 50 double steps
  // take at most 201 pieces, so the stack never runs dry and hides the pace.
  std::vector<int> kinds(300, 0);
  Carry(kinds);
  cart->OnTriggerEnter(*playerVolume);
  // No frames pass between the steps; the stay is counted by the callbacks themselves at 0.02 s
  // each.
  for (int step = 1; step <= 150; ++step) {
    const int loaded = LoadStep();
    if (step == 100) continue;  // 100 × 0.02 s lands on the 2 s boundary
    EXPECT_EQ(loaded, step < 100 ? 1 : 2) << "step " << step;
  }
}

TEST_F(Cart, ANewVisitLoadsOnePieceAStepAgain) {
  std::vector<int> kinds(400, 0);
  Carry(kinds);
  cart->OnTriggerEnter(*playerVolume);
  for (int step = 0; step < 120; ++step) LoadStep();  // 2.4 s
  // Proves the faster pace was reached, without which the single piece after the new entry would
  // show nothing.
  ASSERT_EQ(LoadStep(), 2);
  cart->OnTriggerExit(*playerVolume);
  cart->OnTriggerEnter(*playerVolume);
  EXPECT_EQ(LoadStep(), 1) << "the pace starts again on entry";
}

TEST_F(Cart, AnEmptyStackOrTheWayBackLoadsNothing) {
  cart->OnTriggerEnter(*playerVolume);
  EXPECT_EQ(LoadStep(), 0);
  EXPECT_FALSE(cart->readyToGo);
  Carry({0, 0});
  // Set by hand with two pieces on the stack, so the refusal can come only from the direction and
  // not from an empty stack.
  cart->backToHouse = true;
  EXPECT_EQ(LoadStep(), 0);
  EXPECT_EQ(Carried(), 2);
}

TEST_F(Cart, LeavesTwoSecondsAfterTheLastPieceEvenWhileThePlayerKeepsLoading) {
  world.Run(0.1f);  // parked: its speed settles at 0
  Carry({0, 0});
  cart->OnTriggerEnter(*playerVolume);
  LoadStep();
  world.Run(1.5f);
  LoadStep();  // another piece: the wait starts again
  // This is 3.4 s after the first piece but only 1.9 s after the second. A wait that was not
  // restarted would have ended at 2 s and the cart would have moved by now.
  world.Run(1.9f);
  EXPECT_LT(Moved(), 0.01f);
  EXPECT_FALSE(cart->smoke->IsActive());
  EXPECT_TRUE(anim->IsInState("Idle"));
  // Brings the time since the second piece to 2.4 s, leaving about 0.4 s of driving to see.
  world.Run(0.5f);
  EXPECT_GT(Moved(), 0.5f);
  EXPECT_TRUE(cart->smoke->IsActive());
  EXPECT_TRUE(anim->IsInState("Walking"));
  EXPECT_GT(Mathf::Angle(wheel->LocalRotation(), glm::quat(1, 0, 0, 0)), 1.0f) << "the wheels turn";
}

TEST_F(Cart, DrivesTheRouteSellsAtTheEndAndComesBackFasterToPark) {
  Carry({0, 1, 2});
  // Keeps references from before the loading, as the pieces then leave the player's list; a
  // reference tests false once its node is destroyed.
  std::vector<Ref<Node>> pieces(world.player->cornTransforms.begin(), world.player->cornTransforms.end());
  cart->OnTriggerEnter(*playerVolume);
  for (int i = 0; i < 3; ++i) LoadStep();
  ASSERT_EQ(cart->amount, 12);

  bool sold = false;
  float slowestPastWaypointOne = 100.0f, fastestBack = 0.0f;
  // Ends when the cart has sold and is no longer ready to go, which means parked; the limit of
  // 2400 frames keeps a stuck cart from hanging the test.
  for (int frame = 0; frame < 60 * 40 && !(sold && !cart->readyToGo); ++frame) {
    world.Frame();
    // While currentPos is 2 the cart is on the leg just after waypoint 1, so braking there would
    // show up as a low tmpSpeed.
    if (!sold && cart->currentPos == 2) slowestPastWaypointOne = std::min(slowestPastWaypointOne, cart->tmpSpeed);
    if (cart->backToHouse) {
      // Remembered separately because backToHouse is cleared again on parking.
      sold = true;
      fastestBack = std::max(fastestBack, cart->tmpSpeed);
    }
  }
  ASSERT_TRUE(sold);
  EXPECT_GT(slowestPastWaypointOne, 5.5f) << "waypoint 1 is passed without stopping";
  EXPECT_GT(fastestBack, 9.0f) << "it returns at 11";
  // One piece of each kind: 2 + 4 + 6 = 12, with no power-up to double it.
  EXPECT_EQ(GameMaster::money, 12);
  EXPECT_EQ(ShownTexts().back(), "$12");
  for (const Ref<Node>& piece : pieces) EXPECT_FALSE(piece) << "sold pieces are removed";
  EXPECT_TRUE(cart->cornTransforms.empty());
  EXPECT_EQ(cart->amount, 0);

  // Parked at waypoint 0, facing as it faces, and it stays there.
  EXPECT_FALSE(cart->target);
  EXPECT_EQ(cart->currentPos, 0);
  EXPECT_FALSE(cart->backToHouse);
  world.Run(1.0f);
  EXPECT_LT(Moved(), 1.0f);
  EXPECT_LT(Mathf::Angle(cartNode->LocalRotation(), cart->positions[0]->LocalRotation()), 0.01f);
  EXPECT_TRUE(anim->IsInState("Idle"));
  EXPECT_FALSE(cart->smoke->IsActive());
}

TEST_F(Cart, DoneSellsAtOnceAndTurnsBack) {
  Carry({1});
  cart->OnTriggerEnter(*playerVolume);
  LoadStep();
  // Called directly, so the sale and the turn are checked without driving the route.
  cart->Done();
  EXPECT_EQ(GameMaster::money, 4);
  EXPECT_TRUE(cart->backToHouse);
  EXPECT_EQ(cart->target, cart->positions[0]);
  EXPECT_EQ(cart->speed, 11.0f);
}

TEST_F(Cart, KeepsUprightWhateverTurnsIt) {
  cartNode->SetLocalRotation(Mathf::FromEuler({20.0f, 45.0f, 10.0f}));
  // Read back from the node instead of taken as 45, because only the yaw of this same
  // decomposition is kept when pitch and roll are removed.
  const float yaw = cartNode->LocalEulerAngles().y;
  world.Frame();
  EXPECT_LT(Mathf::Angle(cartNode->LocalRotation(), Mathf::FromEuler({0.0f, yaw, 0.0f})), 0.01f);
}

// Runs after the Cart constructor, so the cart already exists when the route is shortened and the
// saving is set up.
class CartSale : public Cart {
 protected:
  CartSale() {
    dataDir = test_files::FreshDir("cart-sale");
    savedPath = Application::persistentDataPath;
    // Redirected before the GameMaster is created, so that its save file lands in the test's own
    // directory; the destructor restores the path for later tests.
    Application::persistentDataPath = dataDir.string();
    world.engine.CreateNode("GameMaster")->AddComponent<GameMaster>();
    GameMaster::money = 0;
    // Removed so that Saved() is true only if the sale itself wrote the file.
    std::filesystem::remove(dataDir / "Pelmora.dat");
    UseRoute({{0, 0, 0}});
  }
  ~CartSale() override {
    Application::persistentDataPath = savedPath;
    std::filesystem::remove_all(dataDir);
  }
  bool Saved() const { return std::filesystem::exists(dataDir / "Pelmora.dat"); }

  std::filesystem::path dataDir;
  std::string savedPath;
};

TEST_F(CartSale, ARouteOfOneWaypointSellsEachPieceAtOnceSavedAndStaysParked) {
  // Kind 0 lies on top and brings 2, then kind 1 brings 4, which makes the totals 2 and 6.
  Carry({1, 0});
  cart->OnTriggerEnter(*playerVolume);
  LoadStep();
  EXPECT_EQ(GameMaster::money, 2);
  EXPECT_TRUE(Saved()) << "the sale is saved at once";
  LoadStep();
  EXPECT_EQ(GameMaster::money, 6);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"$2", "$4"}));
  EXPECT_FALSE(cart->readyToGo);
  EXPECT_FALSE(cart->backToHouse);
  EXPECT_FALSE(cart->target);
  EXPECT_TRUE(cart->cornTransforms.empty());
}

TEST_F(CartSale, DoubleMoneyDoublesWhatIsAddedButTheTextShowsTheLoad) {
  auto* powerUps = world.engine.CreateNode("PowerUps")->AddComponent<PowerUpManager>();
  powerUps->isDouble = true;
  Carry({2});
  cart->OnTriggerEnter(*playerVolume);
  LoadStep();
  // The load is worth 6 and 12 is credited, while the text keeps the undoubled amount.
  EXPECT_EQ(GameMaster::money, 12);
  EXPECT_EQ(ShownTexts().back(), "$6");
}

// The load on its way is kept in the save so a kill does not lose it; the sale must drop it,
// or every restart would credit the last sold load again.
TEST_F(CartSale, ASoldLoadLeavesTheSavedStateSoNoRestartCreditsItAgain) {
  Carry({1, 2});
  cart->OnTriggerEnter(*playerVolume);
  LoadStep();  // the top of the stack first: kind 2, worth 6
  ASSERT_EQ(GameMaster::money, 6);
  // Checked after each piece, since each is a sale of its own here and could leave its load behind
  // under the cart's key.
  EXPECT_FALSE(GameMaster::cartLoads.contains(cart->LoadKey()));
  LoadStep();
  EXPECT_EQ(GameMaster::money, 10);
  EXPECT_FALSE(GameMaster::cartLoads.contains(cart->LoadKey()));
}

}  // namespace
