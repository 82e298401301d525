/*
 * Assembles a small worker house and its worker in code, then offers two shortcuts for filling
 * them with corn. The constructor keeps both nodes inactive until their fields and mutual
 * references are set, so anything that runs on activation finds them complete. One helper goes
 * through the worker's own collecting code, while the other writes straight into the house's list.
 */
#include "tests/game/buildings/WorkerWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/AIMovement.h"
#include "game/harvest/Collectibles.h"
#include "game/player/Grid3DLocal.h"
#include "game/player/PlayerMovement.h"

WorkerWorld::WorkerWorld(const glm::vec3& workerAt, int maxCount) {
  auto* playerMover = player->node->AddComponent<Rigidbody>();  // so the house volume sees the player
  playerMover->isKinematic = true;
  playerMover->useGravity = false;
  player->node->SetLocalPosition(glm::vec3(0.0f, 0.0f, -30.0f));  // away from the house until a test walks in
  Node* houseNode = engine.CreateNode("WorkerHouse");
  houseNode->SetActive(false);
  houseVolume = houseNode->AddComponent<BoxCollider>();
  houseVolume->SetTrigger(true);
  houseVolume->SetSize(glm::vec3(6.0f, 4.0f, 6.0f));
  // Centred at half its height, so the volume spans y 0 to 4, and -3 to 3 in x and z; the player
  // at z -30 starts well outside.
  houseVolume->SetCenter(glm::vec3(0.0f, 2.0f, 0.0f));
  house = houseNode->AddComponent<AIBuilding>();
  house->maxCount = maxCount;
  house->basePos = engine.CreateNode("Base", houseNode);
  house->infoTxt = engine.CreateNode("Info", houseNode)->AddComponent<WorldText>();

  Node* workerNode = engine.CreateNode("Worker");
  workerNode->SetActive(false);
  workerNode->tag = "AI";
  workerNode->SetLocalPosition(workerAt);
  auto* body = workerNode->AddComponent<Rigidbody>();
  body->useGravity = false;
  body->drag = 10.0f;
  body->constraints = RigidbodyConstraints::freezePositionY;
  reach = workerNode->AddComponent<BoxCollider>();
  reach->SetTrigger(true);
  reach->SetSize(glm::vec3(1.6f, 2.0f, 2.4f));
  // The reach lies mostly in front of the worker: z runs from -0.6 to 1.8.
  reach->SetCenter(glm::vec3(0.0f, 1.0f, 0.6f));
  worker = workerNode->AddComponent<AIMovement>();
  worker->rb = body;
  worker->box = engine.CreateNode("Stack", workerNode)->AddComponent<Grid3DLocal>();
  Node* magnet = engine.CreateNode("Magnet", workerNode);
  catcher = magnet->AddComponent<SphereCollider>();
  catcher->SetTrigger(true);
  worker->magent = magnet;
  worker->building = house;
  // House and worker each hold a reference to the other, so both must be set before activation.
  house->AI = worker;
  houseNode->SetActive(true);
  workerNode->SetActive(true);
}

void WorkerWorld::LoadWorker(int count, int kind) {
  for (int i = 0; i < count; ++i) worker->CollectCorn(MakePickup(kind));
}

// Fills seeds directly, without the worker's delivery; count is not compared with maxCount, and
// the label is not rewritten here.
void WorkerWorld::StoreInHouse(int count, int kind) {
  for (int i = 0; i < count; ++i) {
    Collectibles* corn = MakePickup(kind);
    corn->Collected();
    corn->node->SetParent(house->node, true);
    corn->node->SetActive(false);
    house->seeds.push_back(corn->node);
  }
}
