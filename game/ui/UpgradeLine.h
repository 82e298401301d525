#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/UpgradeModel.h"

class Button;
class Image;
class Text;

// One row of the upgrade panel: icon, title, description, level and price of one upgrade,
// a button that buys the next level for money and a video button for a free level.
class UpgradeLine : public Component {
  PEL_COMPONENT(UpgradeLine, Component)

  UpgradeModel model = UpgradeModel::punchPower;  // set by the panel
  Ref<Image> upgradeImg;
  Ref<Text> title;
  Ref<Text> levelTxt;
  Ref<Text> description;
  Ref<Button> buyBtn;      // bound to BuyLine in the scene
  Ref<Text> amountTxt;
  int amount = 0;          // the price shown at the last refresh; what BuyLine pays
  Ref<Node> unlockHolder;  // the row's content while unlocked
  Ref<Node> lockHolder;    // the row's content while locked

  // Fills the row. A locked row only swaps its holders and keeps everything else, `amount`
  // included.
  void SetLine(bool isLock, const std::string& img, const std::string& titleText, const std::string& desc,
               int price, int level);

  void BuyLine();  // pays `amount` and raises the level; nothing when the money is short
  void RVLine();   // asks the panel for a video that grants a free level

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;
};
