#pragma once
#include <string>

#include <glm/glm.hpp>

#include "tests/game/harvest/HarvestWorld.h"

class BoxCollider;
class Buyable_Building;
class Buyable_Ground;
class BuyableObject;
class Component;
class Node;
class Trigger_Open;
class Trigger_Open_Corn;
class WorldText;

// The harvest test scene plus what buying needs: a money-object template, a body on the
// player that payment spots see, and builders for grounds, buildings and their spots. The
// objects are built inactive and activated last, as the scene loader does.
class BuildingsWorld : public HarvestWorld {
 public:
  BuildingsWorld();

  BoxCollider* playerBody = nullptr;  // on the player node, tagged "Player"
  BoxCollider* workerBody = nullptr;  // a body tagged "AI"
  Node* plotTemplate = nullptr;       // GameController::cornHolderPrefab

  // A ground with a label, a marker, four walls and `plots` corn positions (one every 2 units
  // along x), growing `plots` plots.
  Buyable_Ground* MakeGround(const glm::vec3& position, int price, int plots = 0, const std::string& name = "Ground");
  // A building with a label and `pieces` pieces; a rank lock at `rankToOpen` when it is > 0.
  Buyable_Building* MakeBuilding(const glm::vec3& position, int price, int pieces = 0, int rankToOpen = 0);
  Trigger_Open* MakeSpot(BuyableObject* building);
  Trigger_Open_Corn* MakeCornSpot(BuyableObject* building);

  void Carry(int count, int kind = 0);                        // puts new pickups on the player's stack
  static void Stay(Component& spot, BoxCollider& body, int steps = 1);  // physics steps inside
  static int CountMoneyObjects(Node& root);

 private:
  void Label(BuyableObject& object, Node& parent);
};
