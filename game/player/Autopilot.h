#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/player/WalkRoute.h"
#include "game/ui/UpgradeModel.h"

class FarmIndex;
class BuyableObject;
class Button;
class CornScript;
class LevelController;
class MasterHouse;
class Trigger_Open;
class AIBuilding;
class IdleCornStorage;
class PlayerMovement;

// Plays the game through the same pointer input a person uses: it presses the screen,
// drags toward where it wants to go and lets go when it is there, and taps buttons. In
// order of preference it
// - pays off any payment spot whose whole remaining price it has (money, or carried corn),
// - learns the best punch style it can afford and buys the upgrade of best value it can
//   afford, walking into the upgrade house or the shop that sells it cheapest; while it saves
//   for a spot it only spends a share of what it still misses, or, when it has spent nothing
//   for `treatSeconds`, a small share of the spot's price,
// - crosses every bridge it has bought into the next world, and goes back to an earlier
//   world when a spot there is paid for in full by what it holds or a producer there is full,
// - collects from worker houses and idle storages once they are `collectShare` full,
// - harvests the nearest plant (picking up what falls) until it carries `carryGoal`
//   pieces, then sells them at the nearest storage or parked cart.
// Where the walk areas leave no straight way to a goal it takes the shortest way round what
// is solid and over the overlaps of the areas (a bridge's deck), as a person walks to the
// bridge first; carrying corn to pay a corn spot with, it keeps off the sell pads.
// On the rank-up panel it takes the tripled reward when a video is ready (waiting a little
// for one), and it accepts every power-up offer. In a shop where the upgrade it wants costs
// more than it has, it watches a video for a free level, one every `videoRestSeconds`.
// Idle unless `requested` (the --autopilot flag) or `alwaysOn` is set. What it looks for
// comes from FarmIndex.
//
// `profile` plays other kinds of player: `frugal` harvests and sells and pays only for the
// way to the next world (the buyables whose base names `way` lists), with no upgrades, styles
// or upgrade videos; `idle` plays as `full` for `visitSeconds`, then leaves the phone alone
// for `awaySeconds`, and so on.
class Autopilot : public Component {
  PEL_COMPONENT(Autopilot, Component)
  static inline bool requested = false;  // set by the command line before the scene loads
  enum class Profile { full, frugal, idle };
  static inline Profile profile = Profile::full;  // set by the command line before the scene loads

  bool alwaysOn = false;
  int carryGoal = 40;              // pieces to carry before going to sell
  float dragPixels = 90.0f;        // how far the finger is pushed from the press point
  float pickupRadius = 4.0f;       // loose pickups this close are fetched before the next plant
  float rethinkSeconds = 0.25f;    // how often the goal is chosen anew
  float collectShare = 0.6f;       // a producer this full is worth the walk
  float upgradeShare = 0.35f;      // while saving for a spot, what a purchase may cost of the money missing
  float treatSeconds = 150.0f;     // this long without spending anything...
  float treatShare = 0.2f;         // ...a purchase may cost this share of what it saves for
  float tripleWaitSeconds = 4.0f;  // how long the rank-up panel waits for a video
  float tapSeconds = 0.3f;         // between two taps, for the panels to refresh
  float shopWalk = 15.0f;          // a shop nearer than this is worth a walk for one purchase
  float videoRestSeconds = 150.0f; // at most one upgrade video this often
  float revisitSeconds = 20.0f;    // how often it looks at the worlds it has left
  float visitSeconds = 120.0f;     // idle profile: a visit to the game lasts this long...
  float awaySeconds = 600.0f;      // ...between stretches of standing still this long
  std::vector<std::string> way{"Bridge", "Causeway"};  // base names of what leads on to the next world

  void Update() override;
  void Reflect(FieldVisitor& v) override;

  // What it is doing, for dumps and tests.
  enum class Goal { none, plant, pickup, seller, spot, producer, upgrade, master, world };
  Goal CurrentGoal() const { return goal; }

  // The upgrade it would buy next and where: the best value per price among the upgrades
  // that would help, at the cheapest place that sells each.
  struct UpgradeChoice {
    UpgradeModel model = UpgradeModel::punchPower;
    int price = 0;
    Node* venue = nullptr;  // the entrance of the upgrade house or of a shop
    bool shop = false;      // sold by a shop (the upgrade house panel)
  };
  // `at`: only there. `forVideo`: among those it cannot pay for now, for a free level.
  std::optional<UpgradeChoice> BestUpgrade(const FarmIndex& sight, const Node* at = nullptr, bool forVideo = false) const;

  // Where the player walks next on its way to `to`: `to` itself when the straight way is
  // free, else the next corner of the way round what stands in it (walls, and the sell pads
  // while it brings corn to a corn spot). AutopilotRoute.cpp
  glm::vec3 Waypoint(const FarmIndex& sight, const PlayerMovement& player, const glm::vec3& to);
  // Where `walker`'s centre would set a sell pad off (its own trigger's reach round each pad).
  static std::vector<WalkRoute::Rect> SellPads(const FarmIndex& sight, const Node& walker);

 private:
  // Walking: Autopilot.cpp
  void Think(PlayerMovement& player);
  bool ChoosePlant(const glm::vec3& from);
  bool ChoosePickup(const glm::vec3& from);
  bool ChooseSeller(const glm::vec3& from);
  bool ChooseSpot(const glm::vec3& from, int carried);
  bool ChooseProducer(const glm::vec3& from, float share);
  bool KeepCollecting() const;
  bool KeepSelling(PlayerMovement& player, int carried) const;
  bool ChooseWorld(const glm::vec3& from);
  bool ChooseEarlierWorld(const glm::vec3& from);
  // What a world holds that may call it back, found in one walk of its content.
  struct WorldParts {
    std::vector<MasterHouse*> houses;
    std::vector<Trigger_Open*> spots;
    std::vector<AIBuilding*> yards;
    std::vector<IdleCornStorage*> storages;
  };
  static WorldParts PartsOf(const LevelController& world);
  static void Gather(const Node& node, WorldParts& parts);
  bool WorthVisiting(const WorldParts& parts) const;
  int NewestWorld() const;
  bool Away();
  bool Buys(const Node* spot) const;
  bool OnTheWay(const BuyableObject& object) const;
  bool Harvests(const CornScript& plant) const;
  glm::vec3 Destination() const;
  bool Arrived(PlayerMovement& player) const;
  void Go(Goal next, Node* to);
  bool WatchProgress(const glm::vec3& from, const glm::vec3& to);
  void WatchShopVisit();
  void Steer(const glm::vec3& from, const glm::vec3& to);
  glm::vec2 FreePressPoint() const;
  void Release();
  // Buying and the panels: AutopilotShopping.cpp
  bool ChooseShopping(const glm::vec3& from, bool anyWalk = false);
  bool ChooseMaster(const glm::vec3& from);
  int StyleToLearn(const MasterHouse* house) const;
  int SavingFor(const FarmIndex& sight) const;  // the cheapest spot or style it cannot pay yet, 0 when none
  bool CanSpend(const FarmIndex& sight, int price) const;
  bool UseOpenPanel();
  bool UseRankUpPanel();
  bool UseMasterPanel();
  bool UseUpgradePanel();
  bool UseShopPanel();
  bool ChooseVideoShop(const glm::vec3& from);
  bool WatchUpgradeVideo(Node& row);
  bool VideoDue() const;
  bool AcceptPowerUp();
  bool Tap(Button* button);

  FarmIndex* sight = nullptr;
  Goal goal = Goal::none;
  Ref<Node> target;
  bool selling = false;   // between reaching the carry goal and emptying the stack
  bool pressed = false;
  glm::vec2 pressPoint{0.0f};
  float thinkTimer = 0.0f;
  float tapCooldown = 0.0f;
  float rankUpShown = 0.0f;  // seconds the rank-up panel has been open
  Ref<Node> progressTarget;  // what the last progress check walked toward
  glm::vec3 progressWaypoint{0.0f};  // and the waypoint on its way
  float bestDistance = 0.0f;
  float progressTimer = 0.0f;
  float detourTimer = 0.0f;  // seconds of sidestep left
  float detourSide = 1.0f;
  float idleInShop = 0.0f;  // seconds standing in a shop without tapping
  float shopRest = 0.0f;    // seconds left before it shops again
  float videoTimer = 0.0f;  // seconds since the last upgrade video
  float sinceSpent = 0.0f;  // seconds since its money last went down
  int lastMoney = 0;
  bool tappedNow = false;   // the last Tap pressed its button (not only lifted a finger or waited)
  float revisitTimer = 0.0f;
  int revisiting = -1;      // the earlier world it walks back to, -1 for none
  std::vector<Ref<MasterHouse>> houses;  // of the worlds it can walk to, in sight or not
  WalkRoute route;
  float profileClock = 0.0f;  // idle profile: seconds into the current visit and stretch away
};
