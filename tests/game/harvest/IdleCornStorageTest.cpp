#include <unistd.h>

#include <string>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/WorldText.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"
#include "tests/support/TestFiles.h"

namespace {

// Sets the storage up 20 along z, away from the player, with corn of kind 2. Since every test gets
// a new fixture, levels and counts changed in one do not reach the next.
class IdleStorage : public ::testing::Test {
 protected:
  IdleStorage() {
    building = world.engine.CreateNode("IdleStorage");
    building->SetPosition({0, 0, 20});
    storage = building->AddComponent<IdleCornStorage>();
    storage->holder = world.engine.CreateNode("Holder", building);
    storage->infoTxt = world.engine.CreateNode("Info", building)->AddComponent<WorldText>();
    storage->cornNumber = 2;
    playerVolume = world.player->node->AddComponent<BoxCollider>();
    workerVolume = world.engine.CreateNode("Worker")->AddComponent<BoxCollider>();
    GameMaster::isIdleCornUnlocked = true;  // no save file in these cases
  }

  // Produces as fast as the storage can (one piece a frame) until it holds `pieces`.
  void Fill(int pieces) {
    // Level 1000 pushes the interval down to its 0.01 s floor, below the 0.02 s frame, so every
    // frame makes a piece. The caller's level is put back afterwards.
    const int speed = GameMaster::lvl_IdleCornSpeed;
    GameMaster::lvl_IdleCornSpeed = 1000;
    // Capacity is maxCount plus 20 per level, so this makes it exactly `pieces`: at level 1,
    // Fill(3) sets -17 and production stops at 3. The changed maxCount stays after the call.
    storage->maxCount = pieces - 20 * GameMaster::lvl_IdleCornMax;
    // Bounded: a storage that stops short of `pieces` fails here instead of spinning.
    for (int frame = 0; frame < 100000 && storage->count < pieces; ++frame) world.Frame(0.02f);
    GameMaster::lvl_IdleCornSpeed = speed;
    // A fatal assertion returns from this helper only; the calling test carries on.
    ASSERT_EQ(storage->count, pieces) << "the storage did not fill";
  }
  int Carried() const { return static_cast<int>(world.player->cornTransforms.size()); }
  // Plays one physics step of standing in the volume and returns how many pieces changed hands. No
  // frame runs, so the stock only shrinks between steps.
  int Step() {
    const int before = Carried();
    storage->OnTriggerStay(*playerVolume);
    return Carried() - before;
  }

  HarvestWorld world;
  Node* building = nullptr;
  IdleCornStorage* storage = nullptr;
  BoxCollider* playerVolume = nullptr;
  BoxCollider* workerVolume = nullptr;
};

// Capacity is 100 + 20 × level, giving 120 at level 1 and 180 at level 4. The interval is 0.2 -
// 0.003 × level, giving 0.197 s at level 1 and 0.05 s at level 50, with 0.01 s as the floor.
TEST_F(IdleStorage, CapacityAndIntervalFollowTheUpgradeLevels) {
  EXPECT_EQ(storage->GetMaxCount(), 120);
  EXPECT_FLOAT_EQ(storage->GetSpeedTimer(), 0.197f);
  GameMaster::lvl_IdleCornMax = 4;
  GameMaster::lvl_IdleCornSpeed = 50;
  EXPECT_EQ(storage->GetMaxCount(), 180);
  EXPECT_FLOAT_EQ(storage->GetSpeedTimer(), 0.05f);
  GameMaster::lvl_IdleCornSpeed = 67;  // 0.2 - 0.201 is below 0
  EXPECT_FLOAT_EQ(storage->GetSpeedTimer(), 0.01f);
}

// One run of `frames` frames, each `frame` seconds long, and the number of pieces expected from
// it.
struct PaceCase {
  int speedLevel;
  float frame;
  int frames;
  int made;
};

// At most one piece a frame, however many intervals the frame spans.
TEST_F(IdleStorage, ProducesOnePieceAnIntervalAndNeverMoreThanOneAFrame) {
  const PaceCase cases[] = {
      {1, 0.1f, 20, 10},     // 0.197 s: every second frame
      {34, 0.1f, 20, 20},    // 0.098 s: every frame
      {100, 0.02f, 30, 30},  // 0.01 s floor
      {1, 1.0f, 5, 5},       // five intervals a frame still make one piece
  };
  for (const PaceCase& c : cases) {
    // The cases share one storage, so pieces, count and timer all go back to zero; time left on
    // the timer would shift the next case. No case makes more than 30 pieces, well under the
    // capacity of 120.
    for (const Ref<Node>& piece : storage->corns) Destroy(piece.Get());
    storage->corns.clear();
    storage->count = 0;
    storage->timer = 0.0f;
    GameMaster::lvl_IdleCornSpeed = c.speedLevel;
    for (int i = 0; i < c.frames; ++i) world.Frame(c.frame);
    EXPECT_EQ(storage->count, c.made) << "level " << c.speedLevel << ", frames of " << c.frame << " s";
    EXPECT_EQ(storage->corns.size(), static_cast<size_t>(c.made));
  }
}

TEST_F(IdleStorage, StoresPiecesHiddenUnderTheHolderAndShowsTheCount) {
  // Five frames of 0.1 s pass the 0.197 s interval on the second and fourth, which makes two
  // pieces.
  world.Run(0.5f, 0.1f);
  ASSERT_EQ(storage->count, 2);
  for (const Ref<Node>& piece : storage->corns) {
    EXPECT_FALSE(piece->IsActive());
    EXPECT_EQ(piece->GetParent(), storage->holder.Get());
    EXPECT_EQ(piece->LocalPosition(), glm::vec3(0, 4, -3));
    const auto* corn = piece->GetComponent<Collectibles>();
    EXPECT_TRUE(corn->done);
    EXPECT_EQ(corn->number, 2);
    EXPECT_EQ(corn->value, 6);
  }
  EXPECT_EQ(storage->infoTxt->text, "2/120");
}

TEST_F(IdleStorage, StopsAtCapacityWithTheTimerStandingAndResumesFromZeroWhenCornIsTaken) {
  storage->maxCount = 0;  // capacity 20 at level 1
  // Each 0.25 s frame outlasts the interval, so the first 20 of these 40 frames fill the storage
  // and the rest run with it full.
  world.Run(10.0f, 0.25f);
  EXPECT_EQ(storage->count, 20);
  EXPECT_EQ(storage->infoTxt->text, "20/20");
  const float standing = storage->timer;
  world.Run(1.0f, 0.25f);
  EXPECT_EQ(storage->timer, standing);

  Collectibles* taken = storage->GetCorn();
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(taken->node->IsActive());
  EXPECT_EQ(storage->count, 19);
  // After 0.1 s the interval of 0.197 s is not over; the next frame brings the timer to 0.2 s and
  // the piece is made.
  world.Frame(0.1f);
  EXPECT_EQ(storage->count, 19) << "the timer starts again from 0";
  world.Frame(0.1f);
  EXPECT_EQ(storage->count, 20);
}

// A storage nobody visits while its capacity grows with every level: the scene stays bounded.
TEST_F(IdleStorage, PastItsStoreLimitTheOldestPiecesAreSoldAtTheirWorth) {
  storage->storeLimit = 5;  // capacity 120 at level 1
  GameMaster::money = 0;
  world.Run(3.0f, 0.25f);  // 12 pieces made, each worth 6
  ASSERT_EQ(storage->count, 5);
  EXPECT_EQ(storage->corns.size(), 5u);
  EXPECT_EQ(GameMaster::money, 7 * 6);
  EXPECT_EQ(storage->infoTxt->text, "5/120");
  EXPECT_EQ(storage->holder->ChildCount(), 5) << "the sold pieces are gone from the scene";
}

// At its limit a storage sells each new piece as it is made instead of making it and selling
// its oldest: the same money and count, the kept pieces untouched. An oldest piece of another
// worth (stored under other rules) is still the one sold, at its own worth.
TEST_F(IdleStorage, AtItsStoreLimitANewPieceIsSoldWithoutBeingMade) {
  storage->storeLimit = 5;
  GameMaster::money = 0;
  world.Run(1.25f, 0.25f);  // five made, worth 6 each
  ASSERT_EQ(storage->corns.size(), 5u);
  const std::vector<Ref<Node>> kept = storage->corns;
  world.Run(1.0f, 0.25f);  // four more
  EXPECT_EQ(GameMaster::money, 4 * 6);
  EXPECT_EQ(storage->corns, kept);
  EXPECT_EQ(storage->infoTxt->text, "5/120");

  storage->corns.front()->GetComponent<Collectibles>()->value = 50;
  world.Run(0.25f, 0.25f);
  EXPECT_EQ(GameMaster::money, 4 * 6 + 50);
  EXPECT_EQ(storage->corns.size(), 5u);
  EXPECT_NE(storage->corns.front(), kept.front());
  EXPECT_EQ(storage->holder->ChildCount(), 5);
}

TEST_F(IdleStorage, AnEmptyStorageGivesNothingAndLeavesTheLabel) {
  EXPECT_EQ(storage->GetCorn(), nullptr);
  // A marker text: no frame runs after this, so only the hand-over callbacks could overwrite it.
  storage->infoTxt->text = "before";
  storage->OnTriggerEnter(*playerVolume);
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(storage->infoTxt->text, "before");
}

TEST_F(IdleStorage, FourOrFewerStoredGoToThePlayerInOneStep) {
  Fill(4);
  storage->maxCount = 100;
  storage->OnTriggerEnter(*playerVolume);
  EXPECT_EQ(Step(), 4);
  EXPECT_EQ(storage->count, 0);
  EXPECT_EQ(storage->infoTxt->text, "0/120");
  EXPECT_EQ(GameMaster::collectdCorns[2], 4) << "counted on the player's stack";
  for (const Ref<Node>& piece : world.player->cornTransforms) EXPECT_TRUE(piece->IsActive());
}

TEST_F(IdleStorage, FiveStoredGoOneAStep) {
  Fill(5);
  storage->OnTriggerEnter(*playerVolume);
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(Step(), 4) << "four left: the rest at once";
}

TEST_F(IdleStorage, HandsOverOnePieceAStepInTheFirstSecondAndTwoInTheNext) {
  Fill(200);
  storage->OnTriggerEnter(*playerVolume);
  // At most 49 + 2 + 98 = 149 of the 200 pieces go, so the stock never falls to the four or fewer
  // that are handed over at once.
  for (int step = 1; step <= 99; ++step) {
    const int given = Step();
    if (step == 50) continue;  // 50 × 0.02 s lands on the second boundary
    EXPECT_EQ(given, step < 50 ? 1 : 2) << "step " << step;
  }
}

TEST_F(IdleStorage, AnyBodyEnteringResetsTheHandOverPace) {
  Fill(200);
  storage->OnTriggerEnter(*playerVolume);
  // 60 steps of 0.02 s are 1.2 s, past the first second, so the pace is two a step before the
  // worker enters.
  for (int step = 0; step < 60; ++step) Step();
  EXPECT_EQ(Step(), 2);
  storage->OnTriggerEnter(*workerVolume);  // untagged: a worker or anything else
  EXPECT_EQ(Step(), 1);
}

TEST_F(IdleStorage, OnlyThePlayerIsHandedCorn) {
  Fill(10);
  storage->OnTriggerStay(*workerVolume);
  EXPECT_EQ(storage->count, 10);
  EXPECT_EQ(Carried(), 0);
}

// Through the physics: the player's body standing in the storage's volume collects.
TEST_F(IdleStorage, ThePlayerStandingInTheVolumeCollectsWhatIsMade) {
  auto* volume = building->AddComponent<BoxCollider>();
  volume->SetTrigger(true);
  volume->SetSize(glm::vec3(4.0f));
  auto* body = world.player->node->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  playerVolume->SetTrigger(true);
  // Ten frames make a piece every second frame, so 5 are waiting. The five frames after the move
  // make 2 more, and all 7 end up with the player.
  world.Run(1.0f, 0.1f);
  EXPECT_EQ(Carried(), 0) << "the player is away; production goes on";
  EXPECT_EQ(storage->count, 5);
  world.player->node->SetPosition(building->Position());
  world.Run(0.5f, 0.1f);
  EXPECT_EQ(storage->count, 0);
  EXPECT_EQ(Carried(), 7);
}

// Adds a GameMaster and a private save directory, and holds the building inactive so that each
// test decides when it is first activated.
class IdleStorageUnlock : public IdleStorage {
 protected:
  IdleStorageUnlock() {
    dataDir = test_files::FreshDir("idle-unlock");
    savedPath = Application::persistentDataPath;
    // Redirected before the GameMaster exists, so its saves land in the fresh directory.
    Application::persistentDataPath = dataDir.string();
    world.engine.CreateNode("GameMaster")->AddComponent<GameMaster>();
    // Must come before the first frame, or the storage would already be activated during setup.
    building->SetActive(false);
    world.Frame();  // the controller's own first-frame save happens here
    // With that first save removed, a file found later was written after setup.
    std::filesystem::remove(dataDir / "Pelmora.dat");
  }
  ~IdleStorageUnlock() override {
    // The path is static and would otherwise still point at the removed directory in later tests.
    Application::persistentDataPath = savedPath;
    std::filesystem::remove_all(dataDir);
  }
  bool Saved() const { return std::filesystem::exists(dataDir / "Pelmora.dat"); }

  std::filesystem::path dataDir;
  std::string savedPath;
};

TEST_F(IdleStorageUnlock, TheFirstActivationUnlocksTheUpgradesAndSaves) {
  // The base fixture sets the flag to true, so it is cleared here to make this activation the
  // first one.
  GameMaster::isIdleCornUnlocked = false;
  world.Frame();
  EXPECT_FALSE(GameMaster::isIdleCornUnlocked) << "not before the building is active";
  building->SetActive(true);
  world.Frame();
  EXPECT_TRUE(GameMaster::isIdleCornUnlocked);
  EXPECT_TRUE(Saved());
}

TEST_F(IdleStorageUnlock, AnUnlockedStorageDoesNotSaveOnActivation) {
  // The flag is still true from the base fixture, so activation finds nothing to unlock and must
  // leave the directory without a save.
  building->SetActive(true);
  world.Frame();
  EXPECT_TRUE(GameMaster::isIdleCornUnlocked);
  EXPECT_FALSE(Saved());
}

}  // namespace
