#include "game/player/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIRaycaster.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/Buyable_Building.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/LevelController.h"
#include "game/buildings/MasterHouse.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/harvest/CartScript.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/harvest/StorageScript.h"
#include "game/state/FarmIndex.h"
#include "game/player/AutopilotOwed.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(Autopilot);

namespace {

float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

constexpr float standDistance = 0.5f;  // how close to a spot's or a building's centre it stops
constexpr float progressSeconds = 0.75f;  // how often it checks that it is getting nearer
constexpr float minProgress = 0.3f;       // the least it should have come nearer meanwhile
constexpr float detourSeconds = 1.0f;     // how long a sidestep lasts
constexpr int loadLimit = 4;              // carry goals it carries at most before it sells
constexpr float idleShopSeconds = 3.0f;   // standing in a shop without a tap for this long...
constexpr float shopRestSeconds = 20.0f;  // ...it leaves shopping alone for this long


PlayerMovement* MainPlayer() {
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return nullptr;
  return controller->mainPlayer->GetComponent<PlayerMovement>();
}

// The nearest of `items` that `wanted` accepts, within `range`.
template <class T, class Wanted>
T* Nearest(const std::vector<T*>& items, const glm::vec3& from, Wanted wanted,
           float range = std::numeric_limits<float>::max()) {
  T* best = nullptr;
  float bestDistance = range;
  for (T* item : items) {
    if (!wanted(*item)) continue;
    const float d = GroundDistance(from, item->node->Position());
    if (d >= bestDistance) continue;
    bestDistance = d;
    best = item;
  }
  return best;
}

int Stored(Component& producer) {
  if (auto* house = dynamic_cast<AIBuilding*>(&producer)) return static_cast<int>(house->seeds.size());
  if (auto* storage = dynamic_cast<IdleCornStorage*>(&producer)) return storage->count;
  return 0;
}

int Capacity(Component& producer) {
  if (auto* house = dynamic_cast<AIBuilding*>(&producer)) return house->GetMaxCount();
  if (auto* storage = dynamic_cast<IdleCornStorage*>(&producer)) return storage->GetMaxCount();
  return 0;
}

// A cart takes corn while parked and while its load still grows, not once it has left.
bool CartTakesCorn(const CartScript& cart) {
  return !cart.backToHouse && (!cart.target || cart.walkTimer < CartScript::departSeconds);
}

}  // namespace

void Autopilot::Update() {
  if (!requested && !alwaysOn) return;
  PlayerMovement* player = MainPlayer();
  sight = FarmIndex::Current();
  if (!player || !sight) return;
  if (Away()) {
    Release();
    return;
  }
  tapCooldown -= Time::deltaTime;
  videoTimer += Time::deltaTime;
  sinceSpent = GameMaster::money < lastMoney ? 0.0f : sinceSpent + Time::deltaTime;
  lastMoney = GameMaster::money;
  revisitTimer -= Time::deltaTime;
  if (UseOpenPanel()) return;
  if (!GameController::_instance->allowToMove) {
    Release();
    return;
  }
  if (AcceptPowerUp()) return;
  thinkTimer -= Time::deltaTime;
  if (thinkTimer <= 0.0f || !target) {
    Think(*player);
    thinkTimer = rethinkSeconds;
  }
  if (!target || Arrived(*player)) {
    WatchShopVisit();
    Release();
    return;
  }
  const glm::vec3 from = player->node->Position();
  const glm::vec3 to = Waypoint(*sight, *player, Destination());
  if (WatchProgress(from, to)) return;
  Steer(from, to);
}

// A walk that gets no nearer for a while has run into something: it lifts the finger (a
// press that began on the interface walks nowhere, however far it is dragged) and sidesteps
// for a moment, to one side or the other, as a person walks round a corner. True when it
// lifted the finger: the next press comes a frame later.
bool Autopilot::WatchProgress(const glm::vec3& from, const glm::vec3& to) {
  detourTimer -= Time::deltaTime;
  progressTimer += Time::deltaTime;
  if (progressTimer < progressSeconds) return false;
  const float distance = GroundDistance(from, to);
  const bool sameLeg = GroundDistance(to, progressWaypoint) < minProgress;
  const bool stuck = target == progressTarget && sameLeg && distance > bestDistance - minProgress;
  progressTarget = target;
  progressWaypoint = to;
  bestDistance = distance;
  progressTimer = 0.0f;
  if (!stuck) return false;
  Release();
  if (detourTimer > 0.0f) return true;
  detourTimer = detourSeconds;
  detourSide = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
  return true;
}

// Standing in a shop whose window offers nothing it can tap (a row off the screen, a price
// shown before the money came in) it gives shopping a rest instead of waiting there for good.
void Autopilot::WatchShopVisit() {
  shopRest -= Time::deltaTime;
  idleInShop = goal == Goal::upgrade && target ? idleInShop + Time::deltaTime : 0.0f;
  if (idleInShop < idleShopSeconds) return;
  idleInShop = 0.0f;
  shopRest = shopRestSeconds;
}

// The idle profile's player looks at the game for a while, then puts the phone down. Its
// clock is the player's own: it runs on while a video pauses the game.
bool Autopilot::Away() {
  if (profile != Profile::idle) return false;
  profileClock += Time::unscaledDeltaTime;
  return std::fmod(profileClock, visitSeconds + awaySeconds) >= visitSeconds;
}

void Autopilot::Think(PlayerMovement& player) {
  const int carried = static_cast<int>(player.cornTransforms.size());
  if (selling && carried == 0) selling = false;
  if (!selling && carried >= carryGoal) selling = true;
  const glm::vec3 from = player.node->Position();
  if (ChooseSpot(from, carried)) return;
  if (KeepCollecting() || KeepSelling(player, carried)) return;
  // Back in a world it had left, what its producers hold and its styles are what it came for.
  if (GameMaster::world < NewestWorld() && (ChooseProducer(from, collectShare) || ChooseMaster(from))) return;
  if (ChooseWorld(from)) return;
  if (shopRest <= 0.0f && ChooseShopping(from)) return;
  // A full producer it fetches at once, however far (a worker house across a bridge too).
  // On the way to sell it calls at the producers worth the walk, as long as the load stays
  // modest: producers refill while it goes round them.
  if (ChooseProducer(from, 1.0f)) return;
  const bool room = carried < loadLimit * carryGoal;
  if (selling && ((room && ChooseProducer(from, collectShare)) || ChooseSeller(from))) return;
  // Finish the plants in reach before fetching what fell out of reach.
  if (player.corns.empty() && ChoosePickup(from)) return;
  if (ChoosePlant(from)) return;
  if (ChooseProducer(from, 0.0f)) return;  // nothing to harvest: fetch whatever was made
  if (carried > 0 && ChooseSeller(from)) return;
  if (shopRest <= 0.0f && ChooseShopping(from, true)) return;
  Go(Goal::none, nullptr);
}

void Autopilot::Go(Goal next, Node* to) {
  if (Debug::verbose && (next != goal || target != to))
    Debug::LogVerbose(fmt::format("Autopilot: goal {} {} at {:.1f}s, money {}", static_cast<int>(next),
                                  to ? to->name : "-", Time::time, GameMaster::money));
  goal = next;
  target = to;
}

bool Autopilot::ChoosePlant(const glm::vec3& from) {
  CornScript* best = Nearest(sight->All<CornScript>(), from, [this](const CornScript& p) { return Harvests(p); });
  if (!best) return false;
  Go(Goal::plant, best->node);
  return true;
}

bool Autopilot::ChoosePickup(const glm::vec3& from) {
  Collectibles* best =
      Nearest(sight->All<Collectibles>(), from, [](const Collectibles& p) { return !p.done; }, pickupRadius);
  if (!best) return false;
  Go(Goal::pickup, best->node);
  return true;
}

// The nearest storage or cart that takes corn now.
bool Autopilot::ChooseSeller(const glm::vec3& from) {
  StorageScript* storage = Nearest(sight->All<StorageScript>(), from, [](const StorageScript&) { return true; });
  CartScript* cart = Nearest(sight->All<CartScript>(), from, CartTakesCorn);
  Node* best = storage ? storage->node : nullptr;
  if (cart && (!best || GroundDistance(from, cart->node->Position()) < GroundDistance(from, best->Position())))
    best = cart->node;
  if (!best) return false;
  Go(Goal::seller, best);
  return true;
}

// The nearest active spot whose whole remaining price it can pay now.
bool Autopilot::ChooseSpot(const glm::vec3& from, int carried) {
  Node* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  auto consider = [&](Node* spot, int owed, int available) {
    if (owed <= 0 || available < owed) return;
    const float d = GroundDistance(from, spot->Position());
    if (d >= bestDistance) return;
    bestDistance = d;
    best = spot;
  };
  for (Trigger_Open* spot : sight->All<Trigger_Open>())
    if (Buys(spot->node)) consider(spot->node, Owed(*spot), GameMaster::money);
  for (Trigger_Open_Corn* spot : sight->All<Trigger_Open_Corn>())
    if (Buys(spot->node)) consider(spot->node, Owed(*spot), carried);
  if (!best) return false;
  Go(Goal::spot, best);
  return true;
}

// The nearest worker house or idle storage holding more than `share` of its capacity.
bool Autopilot::ChooseProducer(const glm::vec3& from, float share) {
  auto ready = [share](Component& p) { return Stored(p) > 0 && Stored(p) >= share * static_cast<float>(Capacity(p)); };
  Component* house = Nearest(sight->All<AIBuilding>(), from, ready);
  Component* storage = Nearest(sight->All<IdleCornStorage>(), from, ready);
  Component* best = house;
  if (storage && (!best || GroundDistance(from, storage->node->Position()) < GroundDistance(from, best->node->Position())))
    best = storage;
  if (!best) return false;
  Go(Goal::producer, best->node);
  return true;
}

// Once at a producer it stays until the producer is empty.
bool Autopilot::KeepCollecting() const {
  if (goal != Goal::producer || !target) return false;
  for (const auto& c : target->Components())
    if (Stored(*c) > 0) return true;
  return false;
}

// Once it sells it stays until the stack is gone, or the cart leaves.
bool Autopilot::KeepSelling(PlayerMovement& player, int carried) const {
  if (goal != Goal::seller || !target || carried == 0 || !Arrived(player)) return false;
  auto* cart = target->GetComponent<CartScript>();
  return !cart || CartTakesCorn(*cart);
}

// Whether the profile pays for what `spot` sells: the frugal player pays only for the way on.
bool Autopilot::Buys(const Node* spot) const {
  if (profile != Profile::frugal) return true;
  const BuyableObject* object = nullptr;
  if (auto* money = spot->GetComponent<Trigger_Open>()) object = money->mainBuilding.Get();
  if (auto* corn = spot->GetComponent<Trigger_Open_Corn>()) object = corn->mainBuilding.Get();
  return object && OnTheWay(*object);
}

bool Autopilot::OnTheWay(const BuyableObject& object) const {
  return std::any_of(way.begin(), way.end(), [&](const std::string& name) {
    return object.buildingName == name || object.buildingName.starts_with(name + "_");
  });
}

// A plant linked to a building pays it down: harvesting it is buying too.
bool Autopilot::Harvests(const CornScript& plant) const {
  if (plant.complete) return false;
  if (profile != Profile::frugal || !plant.building) return true;
  auto* object = dynamic_cast<BuyableObject*>(plant.building.Get());
  return !object || object->coinToOpen <= 0 || OnTheWay(*object);
}

// The worlds it can walk to: one past each bridge bought.
int Autopilot::NewestWorld() const {
  int bridges = 0;
  for (const auto& [key, remaining] : GameMaster::buildings)
    if (remaining == 0 && key.find("Bridge") != std::string::npos) ++bridges;
  return bridges;
}

// Now and then it thinks of the worlds behind it: a spot there it can pay off, or a
// producer there at `collectShare`, is worth the walk back. While it walks back it stays
// on that way.
bool Autopilot::ChooseEarlierWorld(const glm::vec3&) {
  if (revisiting == GameMaster::world) revisiting = -1;
  if (revisiting < 0 && revisitTimer <= 0.0f) {
    revisitTimer = revisitSeconds;
    houses.clear();
    for (LevelController* world : sight->All<LevelController>()) {
      if (world->worldNumber > NewestWorld()) continue;
      const WorldParts parts = PartsOf(*world);
      for (MasterHouse* house : parts.houses) houses.emplace_back(house);
      if (world->worldNumber < GameMaster::world && WorthVisiting(parts)) revisiting = world->worldNumber;
    }
  }
  if (revisiting < 0) return false;
  for (LevelController* world : sight->All<LevelController>())
    if (world->worldNumber == revisiting) {
      Go(Goal::world, world->node);
      return true;
    }
  revisiting = -1;
  return false;
}

void Autopilot::Gather(const Node& node, WorldParts& parts) {
  for (const auto& c : node.Components()) {
    if (c->IsDestroyQueued()) continue;
    const TypeInfo& type = c->GetTypeInfo();
    // Corn on the ground or in a yard, and growing plants, hold none of the four: most of a
    // late farm's nodes are under them.
    if (ComponentAs<Collectibles>(*c, type) || ComponentAs<CornScript>(*c, type)) return;
    if (auto* house = ComponentAs<MasterHouse>(*c, type)) parts.houses.push_back(house);
    else if (auto* spot = ComponentAs<Trigger_Open>(*c, type)) parts.spots.push_back(spot);
    else if (auto* yard = ComponentAs<AIBuilding>(*c, type)) parts.yards.push_back(yard);
    else if (auto* storage = ComponentAs<IdleCornStorage>(*c, type)) parts.storages.push_back(storage);
  }
  for (const auto& child : node.Children()) Gather(*child, parts);
}

// The content of a world it is not in lies inactive, so it is looked for in the scene, one
// walk for all four kinds (the farm holds about ten thousand nodes late in the game).
Autopilot::WorldParts Autopilot::PartsOf(const LevelController& world) {
  WorldParts parts;
  if (world.dynamic) Gather(*world.dynamic.Get(), parts);
  for (const Ref<Node>& node : world.content)
    if (node) Gather(*node.Get(), parts);
  return parts;
}

bool Autopilot::WorthVisiting(const WorldParts& parts) const {
  for (MasterHouse* house : parts.houses)
    if (StyleToLearn(house) >= 0) return true;
  for (Trigger_Open* spot : parts.spots) {
    const int owed = Owed(*spot);
    if (owed > 0 && owed <= GameMaster::money && Buys(spot->node)) return true;
  }
  for (AIBuilding* house : parts.yards)
    if (Stored(*house) > 0 && Stored(*house) >= collectShare * static_cast<float>(Capacity(*house))) return true;
  for (IdleCornStorage* storage : parts.storages)
    if (Stored(*storage) > 0 && Stored(*storage) >= collectShare * static_cast<float>(Capacity(*storage))) return true;
  return false;
}

// Every bridge bought opens the next world: it walks there over the bridge it stands nearest.
bool Autopilot::ChooseWorld(const glm::vec3& from) {
  if (ChooseEarlierWorld(from)) return true;
  const int bridges = NewestWorld();
  if (GameMaster::world >= bridges) return false;
  LevelController* next = nullptr;
  for (LevelController* world : sight->All<LevelController>())
    if (world->worldNumber > GameMaster::world && world->worldNumber <= bridges &&
        (!next || world->worldNumber < next->worldNumber))
      next = world;
  if (!next) return false;
  const glm::vec3 entry = next->node->Position();
  BuyableObject* bridge = Nearest(sight->All<BuyableObject>(), from, [](const BuyableObject& b) {
    return b.coinToOpen <= 0 && b.buildingName.find("Bridge") != std::string::npos;
  });
  const bool bridgeFirst = bridge && GroundDistance(from, bridge->node->Position()) > 2.0f &&
                           GroundDistance(from, entry) > GroundDistance(bridge->node->Position(), entry);
  Go(Goal::world, bridgeFirst ? bridge->node : next->node);
  return true;
}

// The middle of the target's trigger volume, where standing sets off what it does.
glm::vec3 Autopilot::Destination() const {
  for (const auto& c : target->Components())
    if (auto* volume = dynamic_cast<Collider*>(c.get()); volume && volume->IsTrigger()) return target->TransformPoint(volume->Center());
  return target->Position();
}

bool Autopilot::Arrived(PlayerMovement& player) const {
  const float distance = GroundDistance(player.node->Position(), Destination());
  switch (goal) {
    case Goal::plant: {
      auto* plant = target->GetComponent<CornScript>();
      if (!plant || plant->complete) return false;
      for (const Ref<CornScript>& inReach : player.corns)
        if (inReach == plant) return true;
      return false;
    }
    case Goal::pickup: {
      auto* pickup = target->GetComponent<Collectibles>();
      return !pickup || pickup->done;
    }
    case Goal::seller: {
      auto* storage = target->GetComponent<StorageScript>();
      return (storage && storage->stack) || distance < standDistance;
    }
    case Goal::spot:
      return !target->IsActiveInHierarchy() || distance < standDistance;
    case Goal::producer:
    case Goal::upgrade:
    case Goal::master:
    case Goal::world: return distance < standDistance;
    case Goal::none: return true;
  }
  return true;
}

// The finger goes down in one frame and is dragged from the next one on, as a person's
// would: a press seen together with its drag would start at the dragged point.
void Autopilot::Steer(const glm::vec3& from, const glm::vec3& to) {
  glm::vec2 direction(to.x - from.x, to.z - from.z);
  if (glm::length(direction) < 1e-3f) return;
  direction = glm::normalize(direction);
  if (detourTimer > 0.0f) direction = glm::normalize(glm::vec2(-direction.y, direction.x) * detourSide + direction * 0.2f);
  if (!pressed) {
    pressPoint = FreePressPoint();
    Input::PushGeneratedPointer(PointerAction::down, pressPoint.x, pressPoint.y);
    pressed = true;
    return;
  }
  const glm::vec2 finger = pressPoint + direction * dragPixels;
  Input::PushGeneratedPointer(PointerAction::move, finger.x, finger.y);
}

// Somewhere on the screen with no interface under it, so the press moves the player: below
// the middle unless a panel covers it.
glm::vec2 Autopilot::FreePressPoint() const {
  const glm::vec2 jitter(Random::Range(-30.0f, 30.0f), Random::Range(-30.0f, 30.0f));
  const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  constexpr glm::vec2 places[] = {{0.5f, 0.35f}, {0.5f, 0.15f}, {0.5f, 0.8f}, {0.5f, 0.7f}, {0.25f, 0.9f}};
  for (const glm::vec2& place : places) {
    const glm::vec2 at = place * screen + jitter;
    if (UIRaycaster::RaycastAll(at).empty()) return at;
  }
  return places[0] * screen + jitter;
}

void Autopilot::Release() {
  if (!pressed) return;
  Input::PushGeneratedPointer(PointerAction::up);
  pressed = false;
}

void Autopilot::Reflect(FieldVisitor& v) {
  v.Field("alwaysOn", alwaysOn);
  v.Field("carryGoal", carryGoal);
  v.Field("dragPixels", dragPixels);
  v.Field("pickupRadius", pickupRadius);
  v.Field("rethinkSeconds", rethinkSeconds);
  v.Field("collectShare", collectShare);
  v.Field("upgradeShare", upgradeShare);
  v.Field("treatSeconds", treatSeconds);
  v.Field("treatShare", treatShare);
  v.Field("tripleWaitSeconds", tripleWaitSeconds);
  v.Field("tapSeconds", tapSeconds);
  v.Field("shopWalk", shopWalk);
  v.Field("videoRestSeconds", videoRestSeconds);
  v.Field("revisitSeconds", revisitSeconds);
  v.Field("visitSeconds", visitSeconds);
  v.Field("awaySeconds", awaySeconds);
  v.Field("way", way);
}
