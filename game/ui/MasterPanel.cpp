/*
 * Pushes row numbers and the current game state into the rows, hides those the house does not
 * teach and starts the figure's demonstration.
 */
#include "game/ui/MasterPanel.h"

#include "engine/core/Node.h"
#include "game/buildings/MasterHouse.h"
#include "game/state/GameMaster.h"
#include "game/ui/MasterLine.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(MasterPanel);

void MasterPanel::OnEnable() { SetAll(); }

void MasterPanel::SetAll() {
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty slot still uses up its index, so later rows keep their style.
    if (!lines[i]) continue;
    lines[i]->number = static_cast<int>(i);
    // Without a house every row shows; number must be set first, as Teaches and Set need it.
    lines[i]->node->SetActive(!master || master->Teaches(lines[i]->number));
    lines[i]->Set();
  }
  if (master) master->PlayStyle(GameMaster::masterMove);
}

void MasterPanel::OnSelect() { SetAll(); }

void MasterPanel::Close() {
  if (WindowManager::_instance) WindowManager::_instance->CloseMasterPanel();
}

void MasterPanel::Reflect(FieldVisitor& v) {
  v.Field("lines", lines);
  v.Field("master", master);
}

void MasterPanel::ReflectMethods(MethodVisitor& v) {
  v.Method("SetAll", this, &MasterPanel::SetAll);
  v.Method("OnSelect", this, &MasterPanel::OnSelect);
  v.Method("Close", this, &MasterPanel::Close);
}
