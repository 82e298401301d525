#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/buildings/BuyableObject.h"

// A land plot. It grows `cornCount` corn plots under its open look from the start, walls
// off the sides the player may not leave by, and pops up its for-sale marker while the
// player is near and a price remains. Opening rewards rank progress and raises the plot out
// of the ground; its payment spot saves.
class Buyable_Ground : public BuyableObject {
  PEL_COMPONENT(Buyable_Ground, BuyableObject)

  std::vector<Ref<Node>> collisions;  // border walls: 0 left, 1 up, 2 right, 3 down
  Ref<Node> open;                     // the for-sale marker
  bool canGoLeft = false;
  bool canGoUp = false;
  bool canGoRight = false;
  bool canGoDown = false;
  int cornNumber = 0;                 // corn kind of the plots
  int cornCount = 0;                  // plots to create, at most cornPoses.size()
  std::vector<glm::vec3> cornPoses;   // candidate local plot positions under onMode, each used once

  static constexpr float markerDistance = 17.0f;  // the marker shows closer than this to the player
  static constexpr float riseDepth = 10.0f;       // an opened plot rises from this far below

  void OnEnable() override;  // border walls
  void Start() override;     // corn plots
  void Update() override;    // Q shortcut, for-sale marker

  bool CanOpenNow(bool _new) override;

  bool MarkerShown() const { return showOpen; }

  void Reflect(FieldVisitor& v) override;

 private:
  void GrowCornPlots();
  void UpdateMarker();
  bool showOpen = true;  // the marker is shown or growing
};
