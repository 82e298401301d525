/*
 * Hides the oldest whole layers beyond the visible budget, then passes the rest to LayOut, forcing
 * a full pass whenever the list's length has changed.
 */
#include "game/player/Grid3DLocal.h"

PEL_REGISTER_COMPONENT(Grid3DLocal);

void Grid3DLocal::SetPosition(const std::vector<Ref<Node>>* _objList) {
  if (!_objList || _objList->empty()) return;
  const std::vector<Ref<Node>>& source = *_objList;
  const int count = static_cast<int>(source.size());
  const int hidden = HiddenCount(count);
  HideItems(source, 0, hidden, true);
  LayOut(source, static_cast<size_t>(hidden), count, count != lastListCount);
  lastListCount = count;
}
