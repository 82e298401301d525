#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Buyable_Ground;
class PlayerMovement;

// The first-time guide: arrows in the world and a pointer at the player's feet lead a new
// player to harvest, sell, buy the first land and buy the upgrade house. The hint is derived
// afresh every frame from the game state; once the upgrade house is bought the guide saves
// `GameMaster::tutorial` and removes itself, and on later starts it removes itself at once.
// While it runs it is the only guide on the farm: the pins over payment spots stay hidden and
// the trail to the selling point shows only while it sends the player to sell.
class TutorialScript : public Component {
  PEL_COMPONENT(TutorialScript, Component)

  Ref<Node> cornArrows;  // over the corn plants
  Ref<Node> sellArrow;   // at the selling point
  Ref<Node> landArrow;   // at the first land to buy
  Ref<Node> buyArrow;    // at the upgrade house to buy
  std::vector<Ref<Buyable_Ground>> lands;  // their for-sale markers stay hidden while the guide runs
  Ref<Node> upgradeHouseOn;   // active in the hierarchy once the upgrade house is bought
  Ref<Node> groundOn;         // active in the hierarchy once the first land is bought
  Ref<Node> goToGuideHolder;  // follows the player's position
  Ref<Node> goToGuide;        // the pointer, turned toward the current target
  Ref<Node> sellTrail;        // the marks leading to the selling point; may be absent

  static constexpr int moneyForLand = 100;
  static constexpr size_t cornToSell = 50;

  void Start() override;
  void Update() override;

  void Reflect(FieldVisitor& v) override;

 private:
  void SetArrow(bool _corns, bool _sell, bool _land, bool _buy);
  void FaceDirection(Node* _pos);
  void Complete();
  void ShowMarkers(bool show);
  static void ShowPins(bool show);
  size_t CarriedCorn() const;

  Ref<PlayerMovement> player;
  bool removed = false;  // destroyed this frame; the node goes at the frame's end
};
