#include "game/player/Grid3DLocal.h"

PEL_REGISTER_COMPONENT(Grid3DLocal);

void Grid3DLocal::SetPosition(const std::vector<Ref<Node>>* _objList) {
  if (!_objList || _objList->empty()) return;
  const std::vector<Ref<Node>>& source = *_objList;
  const int count = static_cast<int>(source.size());
  const int hidden = HiddenCount(count);
  HideItems(source, 0, hidden, true);
  int k = 0;
  for (int i = hidden; i < count; ++i) {
    Node* item = source[static_cast<size_t>(i)].Get();
    if (!item) continue;
    item->SetActive(true);
    Glide(*item, SlotPosition(k++, count));
    item->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}
