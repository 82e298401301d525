#pragma once
#include "game/player/Grid3D.h"

// A grid that lays out whatever list its owner hands it, when the owner asks (workers and
// the cart ask in every physics step). Between calls it only remembers whether the items it
// laid out came to rest, so a resting list costs a look rather than a layout.
class Grid3DLocal : public Grid3D {
  PEL_COMPONENT(Grid3DLocal, Grid3D)
  void Update() override {}
  void SetPosition(const std::vector<Ref<Node>>* _objList) override;
  using Grid3D::SetPosition;

 private:
  int lastListCount = -1;
};
