/*
 * Extends the harvest scene with what payments need. The constructor prepares the templates and
 * trigger bodies that all tests share, and the Make functions assemble a ground, a building or a
 * spot from plain nodes. Grounds and buildings must exist before their spots, since a spot hangs
 * under its building's offMode node.
 */
#include "tests/game/buildings/BuildingsWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/Buyable_Building.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/ParticleManager.h"
#include "game/harvest/ParticleObject.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"

BuildingsWorld::BuildingsWorld() {
  Node* money = engine.CreateNode("Money", &engine.TemplateRoot());
  money->AddComponent<ParticleObject>();
  particles->moneyObject = money;
  playerBody = player->node->AddComponent<BoxCollider>();
  playerBody->SetTrigger(true);
  Node* worker = engine.CreateNode("Worker");
  worker->tag = "AI";
  workerBody = worker->AddComponent<BoxCollider>();
  workerBody->SetTrigger(true);

  plotTemplate = engine.CreateNode("Plot", &engine.TemplateRoot());
  auto* holder = plotTemplate->AddComponent<CornHolderScript>();
  holder->cornPrefab = plantTemplate;
  holder->cornHolder = engine.CreateNode("Holder", plotTemplate);
  holder->ruinedHolder = engine.CreateNode("Ruined", plotTemplate);
  controller->cornHolderPrefab = plotTemplate;
}

// Both callers pass the object's own node as parent, so the label hangs beside onMode and offMode
// and stays active whichever look is switched off.
void BuildingsWorld::Label(BuyableObject& object, Node& parent) {
  object.onMode = engine.CreateNode("onMode", object.node);
  object.offMode = engine.CreateNode("offMode", object.node);
  object.countTxt = engine.CreateNode("Label", &parent)->AddComponent<WorldText>();
}

Buyable_Ground* BuildingsWorld::MakeGround(const glm::vec3& position, int price, int plots, const std::string& name) {
  Node* node = engine.CreateNode(name);
  // Name, price, position and child nodes have to be in place before activation. The save key
  // comes from the rounded local x and z, and a price of 0 opens the object at once.
  node->SetActive(false);
  node->SetLocalPosition(position);
  auto* ground = node->AddComponent<Buyable_Ground>();
  ground->buildingName = name;
  ground->coinToOpen = price;
  Label(*ground, *node);
  ground->open = engine.CreateNode("Marker", ground->offMode.Get());
  // The order is relied on: collisions[0] belongs to canGoLeft, then up, right and down.
  for (const char* wall : {"Left", "Up", "Right", "Down"}) ground->collisions.push_back(engine.CreateNode(wall, node));
  ground->cornNumber = 2;
  ground->cornCount = plots;
  // Three plots get x = 0, 2 and 4. The even spacing lets a test find a plot's position again by
  // halving its x.
  for (int i = 0; i < plots; ++i) ground->cornPoses.push_back(glm::vec3(2.0f * static_cast<float>(i), 0.2f, 0.0f));
  node->SetActive(true);
  return ground;
}

Buyable_Building* BuildingsWorld::MakeBuilding(const glm::vec3& position, int price, int pieces, int rankToOpen) {
  Node* node = engine.CreateNode("Shed");
  node->SetActive(false);
  node->SetLocalPosition(position);
  auto* building = node->AddComponent<Buyable_Building>();
  // The name is fixed, so only the position tells buildings apart: one at the origin is saved as
  // Shed_0_0, and a second one there shares its entry.
  building->buildingName = "Shed";
  building->coinToOpen = price;
  Label(*building, *node);
  // The order in buildObjs is the order in which payments reveal the pieces.
  for (int i = 0; i < pieces; ++i)
    building->buildObjs.push_back(engine.CreateNode("Piece" + std::to_string(i), building->offMode.Get()));
  // With a rank of 0 the lock, the sale node and the rank label stay unset, which makes a building
  // without a rank condition.
  if (rankToOpen > 0) {
    building->rankToOpen = rankToOpen;
    building->rankObj = engine.CreateNode("Lock", building->offMode.Get());
    building->offObj = engine.CreateNode("Sale", building->offMode.Get());
    building->rankTxt = engine.CreateNode("Rank", building->rankObj.Get())->AddComponent<WorldText>();
  }
  node->SetActive(true);
  return building;
}

Trigger_Open* BuildingsWorld::MakeSpot(BuyableObject* building) {
  // Being a child of offMode, the spot goes inactive together with the closed look once the
  // building opens.
  Node* node = engine.CreateNode("Spot", building->offMode.Get());
  auto* spot = node->AddComponent<Trigger_Open>();
  spot->mainBuilding = building;
  spot->arrow = engine.CreateNode("Arrow", node);
  return spot;
}

Trigger_Open_Corn* BuildingsWorld::MakeCornSpot(BuyableObject* building) {
  Node* node = engine.CreateNode("CornSpot", building->offMode.Get());
  auto* spot = node->AddComponent<Trigger_Open_Corn>();
  spot->mainBuilding = building;
  spot->pos = engine.CreateNode("Pos", node);
  spot->pos->SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  return spot;
}

void BuildingsWorld::Carry(int count, int kind) {
  for (int i = 0; i < count; ++i) player->CollectCorn(MakePickup(kind), true);
}

void BuildingsWorld::Stay(Component& spot, BoxCollider& body, int steps) {
  // Calls the handler directly, so neither the spot's position nor a running physics step matters;
  // each call stands for one step.
  for (int i = 0; i < steps; ++i) spot.OnTriggerStay(body);
}

int BuildingsWorld::CountMoneyObjects(Node& root) {
  // Money objects are recognised by their ParticleObject component, so other nodes under root that
  // carry one are counted too.
  return static_cast<int>(root.GetComponentsInChildren<ParticleObject>().size());
}
