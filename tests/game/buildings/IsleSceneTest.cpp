#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/Buyable_Building.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/player/Autopilot.h"
#include "game/player/PlayerMovement.h"
#include "game/player/WalkArea.h"
#include "game/player/WalkRoute.h"
#include "game/state/FarmIndex.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/UpgradeTrigger.h"
#include "game/ui/WindowManager.h"
#include "engine/physics/Collider.h"
#include "tests/game/player/RouteWalker.h"
#include "tests/support/GameSceneFixture.h"

namespace {

constexpr const char* isle = "Causeway/Built/Isle";
constexpr const char* fields = "Causeway/Built/Isle/Gate/Built/Fields";

// The game scene in the island's world, where the causeway to the east isle starts.
class IsleScene : public GameSceneFixture {
 protected:
  IsleScene() : GameSceneFixture("isle-scene") {}
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
    // nodes of a scene that failed to load.
    ASSERT_EQ(error, std::nullopt);
    GameMaster::tutorial = true;
    Run(0.1f);
    // The number alone switches nothing, so SetWorld is called with the same value to keep the
    // stored world and the shown one in step. The frames before let the scene start up first.
    GameMaster::world = 1;
    GameController::_instance->SetWorld(1);
    Run(0.1f);
  }
  void Run(float seconds) {
    // The 1e-4 margin absorbs the float error of adding 1/60 repeatedly. Run(0.1f) gives 6 frames:
    // after six steps t is about 0.1, no longer below 0.0999.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
  }
  Node* Player() const { return GameController::_instance->mainPlayer.Get(); }
  BuyableObject* Buyable(const std::string& path) {
    Node* n = engine.SceneRoot().Find(path);
    return n ? n->GetComponent<BuyableObject>() : nullptr;
  }
  // Null when neither path exists. The tests dereference the result directly in places, so the
  // objects they pass must have a sale spot.
  static Node* SpotOf(const BuyableObject& object) {
    for (const char* path : {"ForSale/Spot", "Site/Sale/Spot"})
      if (Node* spot = object.node->Find(path)) return spot;
    return nullptr;
  }
  // Stands on the object's spot with what it asks for (money, or corn carried) until it opens.
  void Buy(const std::string& path) {
    // The ASSERT macros below return only from Buy, not from the calling test, which carries on
    // after a failure here.
    BuyableObject* object = Buyable(path);
    ASSERT_NE(object, nullptr) << path;
    Node* spot = SpotOf(*object);
    ASSERT_NE(spot, nullptr) << path;
    ASSERT_TRUE(spot->IsActiveInHierarchy()) << path << " takes payment";
    // The trigger on the spot decides the currency. coinToOpen is what is still owed and one corn
    // pays one unit, so a price of 30 needs 30 corn; money is added to what the player already
    // has.
    if (spot->GetComponent<Trigger_Open_Corn>()) Carry(object->coinToOpen);
    else GameMaster::money += object->coinToOpen;
    Player()->SetPosition(spot->Position());
    // At most 1800 frames, 30 seconds of game time, so a spot that takes nothing fails the
    // expectation below instead of hanging the test.
    for (int i = 0; i < 60 * 30 && object->coinToOpen > 0; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(object->coinToOpen, 0) << path << " opened";
    Run(0.1f);
  }
  void Carry(int count) {
    auto* player = Player()->GetComponent<PlayerMovement>();
    for (int i = 0; i < count; ++i) player->CollectCorn(GameController::_instance->CreateCorn(0)->GetComponent<Collectibles>(), true);
  }
  // The rank is written directly, so the buildings have to be told to look at it. The loop runs
  // over a copy of rankBuildings, so a CheckRank that alters the list cannot invalidate the
  // iteration; empty references and components of other types are skipped.
  void ReachRank(int rank) {
    GameMaster::rank = rank;
    for (const Ref<Component>& c : std::vector<Ref<Component>>(GameController::_instance->rankBuildings))
      if (auto* building = c ? ComponentAs<Buyable_Building>(c.Get()) : nullptr) building->CheckRank();
  }
};

// From the island over the causeway to the market's corn spot, keeping off every sell pad on the
// way (stepping on one would sell the corn brought to pay with).
TEST_F(IsleScene, TheCausewayOpensTheIsleAndTheAutopilotWalksOverItPastTheSellPad) {
  Node* content = engine.SceneRoot().Find(isle);
  ASSERT_NE(content, nullptr);
  EXPECT_FALSE(content->IsActiveInHierarchy()) << "the isle's places come with the causeway";
  Buy("Causeway");
  EXPECT_TRUE(content->IsActiveInHierarchy());
  ReachRank(19);
  Node* market = SpotOf(*Buyable(std::string(isle) + "/Shop"));
  ASSERT_TRUE(market && market->IsActiveInHierarchy());
  WalkRoute::Ground ground = WalkRoute::Of(FarmIndex::Current()->All<WalkArea>());
  ground.avoid = Autopilot::SellPads(*FarmIndex::Current(), *Player());
  ASSERT_FALSE(ground.avoid.empty());
  RouteWalker walker(ground, {110.0f, 20.0f});
  EXPECT_TRUE(walker.WalkTo({market->Position().x, market->Position().z}, 4000));
  EXPECT_FALSE(walker.enteredAvoided) << "it kept off every sell pad";
  EXPECT_FALSE(walker.enteredHole);
  EXPECT_LT(walker.walked, 80.0f) << "by the causeway, not round the sea";
}

// Corn carried straight from where a player comes onto the isle (the causeway's end, the isle's
// fields, the gate the east fields open through) to any place paid in corn never comes within
// reach of the sell pad, which would sell it on the way.
TEST_F(IsleScene, NoStraightWayWithCornToACornSpotCrossesTheSellPad) {
  Buy("Causeway");
  Node* content = engine.SceneRoot().Find(isle);
  Node* storage = content->Find("Storage");
  ASSERT_NE(storage, nullptr);
  std::vector<WalkRoute::Rect> pads = Autopilot::SellPads(*FarmIndex::Current(), *Player());
  std::erase_if(pads, [&](const WalkRoute::Rect& r) { return !r.Contains({storage->Position().x, storage->Position().z}); });
  ASSERT_EQ(pads.size(), 1u) << "the isle's sell pad, and how near it a walker's reach takes it";
  Node* deck = engine.SceneRoot().Find("Causeway/Built/Deck");
  ASSERT_NE(deck, nullptr);
  const glm::vec3 deckEnd = deck->Position() + glm::vec3(0.5f * deck->LossyScale().x, 0.0f, 0.0f);
  struct From {
    const char* name;
    glm::vec3 at;
  };
  std::vector<From> froms = {{"the causeway's end", deckEnd}};
  for (const char* path : {"Field6/Plot4", "Lands/IsleSouthWest", "Gate"}) {
    Node* n = content->Find(path);
    ASSERT_NE(n, nullptr) << path;
    froms.push_back({path, n->Position()});
  }
  const std::vector<Trigger_Open_Corn*> spots = content->GetComponentsInChildren<Trigger_Open_Corn>(true);
  ASSERT_GE(spots.size(), 6u) << "market, worker, storage, windmill, gate, statue and the lands";
  for (const From& from : froms)
    for (const Trigger_Open_Corn* spot : spots) {
      const glm::vec2 a(from.at.x, from.at.z), b(spot->node->Position().x, spot->node->Position().z);
      const float length = glm::distance(a, b);
      bool crosses = false;
      for (float walked = 0.0f; walked <= length && !crosses; walked += 0.05f)
        crosses = pads.front().Contains(a + (b - a) * (walked / std::max(length, 1e-3f)));
      EXPECT_FALSE(crosses) << "from " << from.name << " to " << spot->node->Path() << " at " << b.x << ", " << b.y
                            << " past the pad reached over x " << pads.front().min.x << ".." << pads.front().max.x
                            << ", z " << pads.front().min.y << ".." << pads.front().max.y;
    }
}

// Each place waits behind its lock until its rank, then takes the corn it asks for.
TEST_F(IsleScene, RankLockedPlacesOpenForCornOnceTheRankIsReached) {
  Buy("Causeway");
  struct Place {
    std::string path;
    std::string opens;  // a node of what it gives
  };
  const Place places[] = {{"Shop", "Built/EntranceWest"}, {"WorkerHouse", "Built/Yard"},
                          {"IdleStorage", "Built/Storage"}, {"Windmill", "Built/Mill"}, {"Gate", "Built/Fields/Lands"}};
  // Starting at 0 demands at least rank 1 of the first place. As the ranks must rise strictly, one
  // below the next place's rank is never lower than the rank already reached.
  int lastRank = 0;
  for (const Place& p : places) {
    // The static_cast passes null through but does not check the type, so each listed path must
    // name a Buyable_Building.
    auto* building = static_cast<Buyable_Building*>(Buyable(std::string(isle) + "/" + p.path));
    ASSERT_NE(building, nullptr) << p.path;
    ASSERT_TRUE(building->rankObj) << p.path;
    EXPECT_GT(building->rankToOpen, lastRank) << p.path << " comes a rank after the one before";
    lastRank = building->rankToOpen;
    // Both sides of the boundary are tested: at rankToOpen - 1 the lock shows and the spot is
    // hidden, at rankToOpen the lock goes and the spot takes payment.
    ReachRank(building->rankToOpen - 1);
    EXPECT_TRUE(building->rankObj->IsActiveInHierarchy()) << p.path;
    EXPECT_FALSE(SpotOf(*building)->IsActiveInHierarchy()) << p.path;
    ReachRank(building->rankToOpen);
    EXPECT_FALSE(building->rankObj->IsActiveInHierarchy()) << p.path;
    ASSERT_NE(SpotOf(*building)->GetComponent<Trigger_Open_Corn>(), nullptr) << p.path << " is paid with corn";
    Buy(building->node->Path());
    EXPECT_TRUE(building->node->Find(p.opens)->IsActiveInHierarchy()) << p.path;
  }
}

// The statue's label counts one thing, the corn brought to its pad: the isle's field grows
// mild corn for anyone and pays nothing toward it.
TEST_F(IsleScene, TheStatueIsPaidWithCornAloneAndItsLabelCountsThePieces) {
  Buy("Causeway");
  auto* statue = static_cast<Buyable_Building*>(Buyable(std::string(isle) + "/Statue"));
  ASSERT_NE(statue, nullptr);
  const int full = statue->coinToOpen;
  ASSERT_NE(SpotOf(*statue)->GetComponent<Trigger_Open_Corn>(), nullptr);
  EXPECT_EQ(statue->countTxt->text, std::to_string(full));
  auto* plot = engine.SceneRoot().Find(std::string(isle) + "/Field6/Plot0")->GetComponent<CornHolderScript>();
  ASSERT_TRUE(plot->currentCorn);
  EXPECT_FALSE(plot->currentCorn->building) << "harvesting pays no building";
  EXPECT_LE(plot->currentCorn->cornMatNum, 1) << "a free field grows the mild kinds";
  while (plot->currentCorn && !plot->currentCorn->complete) plot->currentCorn->GetHit(100, false);
  EXPECT_EQ(statue->coinToOpen, full);
}

// Past the gate the fields are the dearest corn at rising prices, and the late landmarks wait
// for their ranks.
TEST_F(IsleScene, TheEastFieldsRiseInPriceAndEveryPlaceHasItsOwnSaveKey) {
  Buy("Causeway");
  // Rank 40 has to cover the gate and the three landmarks at the end, because Buy asserts an
  // active spot and the rank is not raised again.
  ReachRank(40);
  Buy(std::string(isle) + "/Gate");
  std::vector<int> moneyPrices;
  for (Buyable_Ground* land : engine.SceneRoot().Find(std::string(fields) + "/Lands")->GetComponentsInChildren<Buyable_Ground>()) {
    EXPECT_EQ(land->cornNumber, 4) << land->node->Path();
    // Lands without a Trigger_Open on their spot stay out of the list, so only prices in money are
    // compared.
    if (SpotOf(*land)->GetComponent<Trigger_Open>()) moneyPrices.push_back(land->coinToOpen);
  }
  ASSERT_GE(moneyPrices.size(), 5u);
  // is_sorted accepts equal neighbours, so 100, 100, 150 would pass; the next check rejects a list
  // that is flat throughout.
  EXPECT_TRUE(std::is_sorted(moneyPrices.begin(), moneyPrices.end()));
  EXPECT_LT(moneyPrices.front(), moneyPrices.back());

  std::set<std::string> keys;
  for (BuyableObject* object : engine.SceneRoot().GetComponentsInChildren<BuyableObject>(true)) {
    // Free objects are never keyed; objects not yet created hold their base name.
    if (object->startCoinToOpen <= 0 || object->buildingName.find('_') == std::string::npos) continue;
    EXPECT_TRUE(keys.insert(object->buildingName).second) << "two places share " << object->buildingName;
  }
  for (const char* path : {"Lighthouse", "Pier", "IdleStorage"}) {
    auto* building = static_cast<Buyable_Building*>(Buyable(std::string(fields) + "/" + path));
    ASSERT_NE(building, nullptr) << path;
    EXPECT_GT(building->rankToOpen, 26) << path;
    Buy(building->node->Path());
  }
  auto* storage = engine.SceneRoot().Find(std::string(fields) + "/IdleStorage/Built/Storage")->GetComponent<IdleCornStorage>();
  EXPECT_EQ(storage->cornNumber, 4);
}

// Back on the island three landmarks wait for late ranks: a beach hut paid with corn, a
// balloon and a lookout paid with money.
TEST_F(IsleScene, TheIslandsLandmarksWaitForLateRanks) {
  struct Landmark {
    const char* path;
    bool corn;
  };
  // ReachRank re-checks the other landmarks too, so one that still shows its lock on its turn must
  // need a higher rank than those before it. The order of this list therefore matters.
  for (const Landmark& l : {Landmark{"Island/BeachHut", true}, Landmark{"Island/Balloon", false}, Landmark{"Island/Lookout", false}}) {
    auto* building = static_cast<Buyable_Building*>(Buyable(l.path));
    ASSERT_NE(building, nullptr) << l.path;
    EXPECT_GE(building->rankToOpen, 24) << l.path;
    EXPECT_TRUE(building->rankObj->IsActiveInHierarchy()) << l.path;
    ReachRank(building->rankToOpen);
    // Comparing with the flag tests both directions: the corn trigger must be there for the hut
    // and absent for the other two.
    EXPECT_EQ(SpotOf(*building)->GetComponent<Trigger_Open_Corn>() != nullptr, l.corn) << l.path;
    Buy(l.path);
    EXPECT_TRUE(building->onMode->IsActiveInHierarchy()) << l.path;
  }
}

// The market's three pads: walking from each to the next, the panel is open at every step on
// which the player stands on a pad, and shows that pad's offer.
TEST_F(IsleScene, WalkingFromOneMarketPadToTheNextKeepsThePanelOpenOnEveryPad) {
  Buy("Causeway");
  auto* shop = static_cast<Buyable_Building*>(Buyable(std::string(isle) + "/Shop"));
  ASSERT_NE(shop, nullptr);
  ReachRank(shop->rankToOpen);
  Buy(shop->node->Path());
  std::vector<UpgradeTrigger*> pads;
  for (const char* name : {"EntranceWest", "EntranceSouth", "EntranceEast"}) {
    Node* pad = shop->node->Find(std::string("Built/") + name);
    ASSERT_NE(pad, nullptr) << name;
    pads.push_back(pad->GetComponent<UpgradeTrigger>());
  }
  const Node* panel = WindowManager::_instance->upgradeButtonPanel->node;
  const Collider* body = Player()->GetComponent<Collider>();
  int stepsOnAPad = 0;
  for (size_t from = 0; from + 1 < pads.size(); ++from) {
    const glm::vec3 a = pads[from]->node->Position(), b = pads[from + 1]->node->Position();
    for (int step = 0; step <= 120; ++step) {
      Player()->SetPosition(a + (b - a) * (static_cast<float>(step) / 120.0f));
      engine.Frame(1.0f / 60.0f);
      const UpgradeTrigger* standingOn = nullptr;
      for (const UpgradeTrigger* pad : pads)
        if (pad->node->GetComponent<Collider>()->Bounds().Overlaps(body->Bounds())) standingOn = pad;
      if (!standingOn) continue;
      ++stepsOnAPad;
      ASSERT_TRUE(panel->IsActiveInHierarchy()) << "step " << step << " from pad " << from;
      EXPECT_EQ(WindowManager::_instance->upgradeButtonPanel->current.Get()->node->Position(), standingOn->node->Position())
          << "step " << step << " from pad " << from;
    }
  }
  EXPECT_GT(stepsOnAPad, 100);
}

}  // namespace
