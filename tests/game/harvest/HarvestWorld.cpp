/*
 * Assembles a small playable scene by hand and gives tests helpers to grow it and step it through
 * time. The constructor clears the static game state, then builds templates under the engine's
 * template root and wires the controller, effect manager and player to them, so later steps rely
 * on nodes made earlier. The Make helpers add plants, plots and pickups to that scene, and Run
 * advances it frame by frame.
 */
#include "tests/game/harvest/HarvestWorld.h"

#include "engine/core/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/MoneyParticle.h"
#include "game/harvest/ParticleManager.h"
#include "game/player/Grid3D.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

// Statics outlive a HarvestWorld, so without this a test would start from what the previous one
// left behind. It needs no instance, so fixtures that load a scene instead can call it too.
void HarvestWorld::ResetGameState() {
  GameMaster::ResetStatics();
  GameController::ResetStatics();
  ParticleManager::ResetStatics();
}

HarvestWorld::HarvestWorld(int kinds) {
  ResetGameState();
  for (int k = 0; k < kinds; ++k) {
    Material& m = engine.AddMaterial("Corn" + std::to_string(k));
    m.color = glm::vec4(0.1f * static_cast<float>(k), 0.5f, 0.5f, 1.0f);
    materials.push_back(&m);
  }
  Node& templates = engine.TemplateRoot();
  pickupTemplate = engine.CreateNode("Pickup", &templates);
  pickupTemplate->tag = "collectible";
  pickupTemplate->AddComponent<Collectibles>();
  engine.CreateNode("Body", pickupTemplate)->AddComponent<MeshRenderer>()->mesh = "capsule";

  textTemplate = engine.CreateNode("Text", &templates);
  auto* money = textTemplate->AddComponent<MoneyParticle>();
  Node* holder = engine.CreateNode("Holder", textTemplate);
  money->holder = holder;
  money->txt = engine.CreateNode("Label", holder)->AddComponent<WorldText>();

  Node* controllerNode = engine.CreateNode("GameController");
  controller = controllerNode->AddComponent<GameController>();
  controller->allowToMove = true;
  controller->cornPrefab = pickupTemplate;
  // Copied in kind order, so index k holds the material of kind k.
  for (Material* m : materials) controller->materials.push_back(m);

  particles = engine.CreateNode("Particles")->AddComponent<ParticleManager>();
  particles->collectible = pickupTemplate;
  particles->moneyTxt = textTemplate;

  Node* playerNode = engine.CreateNode("Player");
  playerNode->tag = "Player";
  Node* stack = engine.CreateNode("Stack", playerNode);
  grid = stack->AddComponent<Grid3D>();
  player = playerNode->AddComponent<PlayerMovement>();
  player->box = grid;
  controller->mainPlayer = playerNode;
  plantTemplate = BuildPlantTemplate(8, "Plant");
}

HarvestWorld::~HarvestWorld() = default;

// Seeds hang under the body 0.2 apart along z, so the last of 8 sits at 1.4. Leaves hang under the
// plant itself and do not follow the body.
Node* HarvestWorld::BuildPlantTemplate(int seeds, const std::string& name) {
  Node* plant = engine.CreateNode(name, &engine.TemplateRoot());
  plant->tag = "corn";
  auto* corn = plant->AddComponent<CornScript>();
  Node* body = engine.CreateNode("Body", plant);
  corn->rotateBody = body;
  for (int i = 0; i < seeds; ++i) {
    Node* seed = engine.CreateNode("Seed" + std::to_string(i), body);
    seed->SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.2f * static_cast<float>(i)));
    seed->AddComponent<MeshRenderer>()->mesh = "capsule";
    corn->seeds.push_back(seed);
  }
  for (int i = 0; i < 2; ++i) corn->leaf.push_back(engine.CreateNode("Leaf" + std::to_string(i), plant));
  return plant;
}

// Each call builds its own template, which lets the seed count differ per plant; the kind is set
// on the copy, not on the template.
CornScript* HarvestWorld::MakePlant(int kind, int seeds, const glm::vec3& position) {
  Node* tpl = BuildPlantTemplate(seeds, "Plant" + std::to_string(seeds));
  Node* plant = Instantiate(tpl);
  plant->SetPosition(position);
  auto* corn = plant->GetComponent<CornScript>();
  corn->cornMatNum = kind;
  return corn;
}

CornHolderScript* HarvestWorld::MakePlot(int kind, int seeds) {
  Node* plot = engine.CreateNode("Plot");
  auto* holder = plot->AddComponent<CornHolderScript>();
  holder->cornPrefab = BuildPlantTemplate(seeds, "PlotPlant" + std::to_string(seeds));
  holder->cornNumber = kind;
  holder->cornHolder = engine.CreateNode("Holder", plot);
  holder->ruinedHolder = engine.CreateNode("Ruined", plot);
  return holder;
}

Collectibles* HarvestWorld::MakePickup(int kind) {
  Node* pickup = controller->CreateCorn(kind);
  return pickup->GetComponent<Collectibles>();
}

void HarvestWorld::Run(float seconds, float frame) {
  // The slack absorbs float rounding in the summed time: 0.5 s in frames of 0.1 s must give 5
  // frames, not a sixth. A length that is no multiple of the frame rounds up, and the frame must
  // be above 0 or the loop never ends.
  for (float t = 0.0f; t < seconds - 1e-4f; t += frame) engine.Frame(frame);
}
