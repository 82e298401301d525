#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Material.h"

class Collectibles;
class CornHolderScript;
class CornScript;
class GameController;
class Grid3D;
class ParticleManager;
class PlayerMovement;

// A small harvest scene built in code for the tests: a controller with one material per
// corn kind and a pickup template, an effect manager with its text template, and a player
// with a stack grid. The game state is reset on construction.
class HarvestWorld {
 public:
  explicit HarvestWorld(int kinds = 4);
  ~HarvestWorld();

  Engine engine;
  GameController* controller = nullptr;
  PlayerMovement* player = nullptr;
  Grid3D* grid = nullptr;
  ParticleManager* particles = nullptr;
  std::vector<Material*> materials;
  Node* pickupTemplate = nullptr;
  Node* textTemplate = nullptr;
  Node* plantTemplate = nullptr;

  // A plant with `seeds` seeds, standing in the scene without a plot.
  CornScript* MakePlant(int kind, int seeds, const glm::vec3& position = glm::vec3(0.0f));
  // A plot growing plants of `kind` with `seeds` seeds each.
  CornHolderScript* MakePlot(int kind, int seeds = 8);
  Collectibles* MakePickup(int kind);
  void Run(float seconds, float frame = 1.0f / 60.0f);
  void Frame(float frame = 1.0f / 60.0f) { engine.Frame(frame); }

  static void ResetGameState();

 private:
  Node* BuildPlantTemplate(int seeds, const std::string& name);
};
