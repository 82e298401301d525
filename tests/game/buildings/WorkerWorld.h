#pragma once
#include <glm/glm.hpp>

#include "tests/game/buildings/BuildingsWorld.h"

class AIBuilding;
class AIMovement;
class BoxCollider;
class SphereCollider;

// The buildings test scene plus a worker house at the origin (a 6 × 4 × 6 trigger volume,
// base point at its centre, a label) and its worker with a body, a reach box, a catcher and
// a stack grid. Built inactive and activated last, as the scene loader does.
class WorkerWorld : public BuildingsWorld {
 public:
  explicit WorkerWorld(const glm::vec3& workerAt = glm::vec3(20.0f, 0.0f, 0.0f), int maxCount = 20);

  AIBuilding* house = nullptr;
  AIMovement* worker = nullptr;
  BoxCollider* houseVolume = nullptr;
  BoxCollider* reach = nullptr;
  SphereCollider* catcher = nullptr;

  void LoadWorker(int count, int kind = 0);  // puts new pickups on the worker's back
  void StoreInHouse(int count, int kind = 0);
  void Steps(int count) { Run(0.02f * static_cast<float>(count), 0.02f); }
};
