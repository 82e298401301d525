#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Text;

// One row of the master panel: a punch style with its price and the rank from which it is
// offered. Its button learns the style for money once and equips it; a learnt style is
// equipped for free.
class MasterLine : public Component {
  PEL_COMPONENT(MasterLine, Component)

  int number = 0;      // the style; overwritten by the panel with the row's index
  int price = 0;       // money needed to learn the style
  int rankToOpen = 0;  // the rank from which the style is offered
  std::string title;   // the style's name as shown
  Ref<Node> openHolder;      // the row's content once the rank is reached
  Ref<Node> rankHolder;      // the rank lock
  Ref<Node> btnHolder;       // the learn/equip button, bound to Select
  Ref<Node> equippedHolder;  // the mark of the equipped style
  Ref<Text> rankTxt;
  Ref<Text> titleTxt;
  Ref<Text> descriptionTxt;
  Ref<Text> learnTxt;

  void Set();     // refreshes the row from the game state
  void Select();  // learns the style if needed (nothing when the money is short) and equips it
  void Punch();   // a scale wobble of the row

  void Reflect(FieldVisitor& v) override;
  std::optional<SceneDataProblem> CheckSceneData() override;  // a price of 0 or more
  void ReflectMethods(MethodVisitor& v) override;

 private:
  void SetButton();
};
