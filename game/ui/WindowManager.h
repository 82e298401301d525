#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MasterPanel;
class ProgressBar;
class RankUpPanel;
class UpgradeButtonPanel;
class UpgradePanel;
class Text;
class UIRect;

// Owns the heads-up display on the screen canvas: the texts and the rank bar that other
// components write, the panels it shows and hides, and the floating joystick. The canvas
// is a screen-space overlay, so element world positions are screen pixels.
class WindowManager : public Component {
  PEL_COMPONENT(WindowManager, Component)

  static inline WindowManager* _instance = nullptr;  // set on creation

  Ref<Text> moneyTxt;             // "$" and the abbreviated money
  Ref<Text> cornTxt;              // the abbreviated number of carried corn pieces
  Ref<ProgressBar> progress;      // the rank progress bar
  Ref<UpgradePanel> upgradePanel;  // leaves movement allowed while shown
  Ref<UpgradeButtonPanel> upgradeButtonPanel;  // the upgrade house panel; movement stays allowed too
  Ref<MasterPanel> masterPanel;   // stops movement while shown
  Ref<RankUpPanel> rankUpPanel;
  Ref<Node> joystick;             // the joystick base; its first child has the ring image
  Ref<UIRect> stick;              // the knob, with its image
  float joystickSize = 30.0f;     // screen pixels within which the knob follows the pointer

  void Awake() override;
  void Start() override;  // measures the joystick radius
  void OnDestroy() override;

  // Shows the joystick at `startPos` with the knob toward the live pointer (or hides it) and
  // returns the deflection in [0, 1]. `currentPos` is accepted but not used: the knob
  // follows the pointer itself.
  float SetJoystick(glm::vec2 startPos, glm::vec2 currentPos, bool show);
  bool IsPointerOverUIObject() const;

  void ShowMasterPanel();   // opens the panel and stops movement
  // Closes the panel, gives the player the equipped punch style, brings the camera back and
  // allows movement.
  void CloseMasterPanel();
  void ShowRankUpPanel();   // stops movement and opens the panel
  void CloseRankUpPanel();  // allows movement, closes the panel, opens rank-locked buildings
  void ShowUpgradePanel();   // opens the panel, which refreshes its rows; the player keeps walking
  void CloseUpgradePanel();
  void ShowUpgradeButtonPanel();  // opens the panel, which refreshes its slots; the player keeps walking
  void CloseUpgradeButtonPanel();

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;
  static void ResetStatics();  // tests

 private:
  void FitRingToTravel(float knobWidth, float canvasScale);
};
