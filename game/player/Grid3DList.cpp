/*
 * Glides the listed items toward their slots until the time runs out, and keeps those beyond the
 * visible budget at the origin without switching them off.
 */
#include "game/player/Grid3DList.h"

#include "engine/core/Time.h"

PEL_REGISTER_COMPONENT(Grid3DList);

void Grid3DList::SetPosition() {
  if (objs.empty() || done) return;
  timer += Time::deltaTime;
  if (timer > 5.0f) done = true;  // this call still lays out
  const int count = static_cast<int>(objs.size());
  const int hidden = HiddenCount(count);
  HideItems(objs, 0, hidden, false);
  int k = 0;
  for (int i = hidden; i < count; ++i) {
    // Destroyed items take no slot, so later ones close the gap.
    if (Node* item = objs[static_cast<size_t>(i)].Get()) Glide(*item, SlotPosition(k++, count));
  }
}

void Grid3DList::Reflect(FieldVisitor& v) {
  Grid3D::Reflect(v);
  v.Field("objs", objs);
}
