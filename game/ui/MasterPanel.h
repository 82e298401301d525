#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MasterHouse;
class MasterLine;

// The window of a master house: one row per punch style, in style order, of which it shows
// the styles its house teaches. It refreshes every row each time it opens and lets the
// house's figure demonstrate the equipped style.
// Reached as WindowManager::_instance->masterPanel.
class MasterPanel : public Component {
  PEL_COMPONENT(MasterPanel, Component)

  std::vector<Ref<MasterLine>> lines;  // row i shows style i
  Ref<MasterHouse> master;             // the house that opened the panel; set on entry

  void OnEnable() override;  // SetAll

  void SetAll();    // renumbers and refreshes every row, then shows the equipped style
  void OnSelect();  // SetAll, for buttons
  // The close button's action: WindowManager.CloseMasterPanel. The panel lives in a template,
  // whose buttons can only name nodes of their own template.
  void Close();

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;
};
