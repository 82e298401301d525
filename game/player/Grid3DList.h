#pragma once
#include "game/player/Grid3D.h"

// A grid that lays out a list fixed in the scene during its first 5 s of frame time in which
// the list is not empty, and then stops for good.
class Grid3DList : public Grid3D {
  PEL_COMPONENT(Grid3DList, Grid3D)
  std::vector<Ref<Node>> objs;

  void SetPosition() override;
  using Grid3D::SetPosition;
  void Reflect(FieldVisitor& v) override;

  bool IsDone() const { return done; }

 private:
  float timer = 0.0f;
  bool done = false;
};
