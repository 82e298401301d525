#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/UpgradeModel.h"

class Button;
class Image;
class Text;

// One slot of the upgrade house panel: icon, title, level and price of one upgrade, a button
// that buys the next level for money and a video button for a free level. A purchase wobbles
// `levelHolder` and squashes the house the player is in.
class UpgradeButton : public Component {
  PEL_COMPONENT(UpgradeButton, Component)

  UpgradeModel model = UpgradeModel::punchPower;  // set by the panel
  Ref<Image> upgradeImg;
  Ref<Text> title;
  Ref<Text> levelTxt;
  Ref<Button> buyBtn;  // bound to BuyLine in the scene
  Ref<Text> amountTxt;
  int amount = 0;        // the price shown at the last refresh; what BuyLine pays
  Ref<Node> levelHolder;  // wobbles after a purchase

  void SetButton(const std::string& img, const std::string& titleText, int price, int level);

  // Pays `amount`, vibrates, raises the level, wobbles and squashes; nothing at all when the
  // money is short.
  void BuyLine();
  void RVLine();      // asks the panel for a video that grants a free level
  void PunchHouse();  // the panel's squash of the current house

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;
};
