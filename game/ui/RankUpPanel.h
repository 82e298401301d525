#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Text;

// The panel that opens on a new rank. It shows the rank and its money reward, paid plain
// by Close or tripled by GetReward after a watched video. A rank reached while it is open
// (the farmer's last blows land behind it) adds its reward to the one shown: the panel then
// shows the newest rank and the sum, so no rank's reward is lost.
class RankUpPanel : public Component {
  PEL_COMPONENT(RankUpPanel, Component)

  Ref<Text> levelTxt;   // the new rank
  Ref<Text> amountTxt;  // the plain reward
  Ref<Text> rvTxt;      // the reward after a video: three times the plain one

  void OnEnable() override;  // computes the reward of the current rank and shows it
  void AddRank();            // one more rank reached while the panel is open

  void Close();       // button: takes the plain reward and closes the panel
  void ShowReward();  // button: asks for a rewarded video in the "rank" mode
  void GetReward();   // the video was watched to the end: pays three times and closes

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  void Pay(int _amount);
  void ShowAmounts();
  int amount = 0;     // the plain reward
  bool paid = false;  // since the panel last opened
};
