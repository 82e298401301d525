#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/harvest/PowerUps.h"

class Image;
class Text;

// Offers a power-up every 50 s on a button for 10 s; a watched video (the "getPower" ad
// mode) starts it: a ten-fold punch for 60 s, the corn-fetching dog for 180 s or double
// money for 120 s, with a countdown on the HUD. Times are seconds of scaled time.
class PowerUpManager : public Component {
  PEL_COMPONENT(PowerUpManager, Component)

  static inline PowerUpManager* _instance = nullptr;  // set on creation

  PowerUps currentPower = PowerUps::punch;  // offered, then running
  int num = 0;                              // picture index of the offer: always currentPower
  bool onUIPower = false;                   // the offer button shows
  bool onPower = false;                     // a power-up runs
  std::vector<std::string> images;          // sprite names, one per power-up, in enumeration order
  Ref<Image> powerUpImage;                  // the picture on the offer button
  Ref<Image> powerUpTimerImage;             // the picture beside the countdown
  Ref<Text> timerTxt;                       // the countdown, "mm:ss"
  float powerShowTimer = 0.0f;              // counted towards the next offer
  float powerTimer = 0.0f;                  // left of the running power-up
  float UITimer = 0.0f;                     // left of the offer
  Ref<Node> dog;                            // active only while the dog runs
  bool isDouble = false;                    // GameController::AddMoney doubles while set
  Ref<Node> powerBtn;                       // the offer button (an ad button, "getPower")
  Ref<Node> powerTimerHolder;               // the countdown display
  Ref<Image> filler;                        // the offer's remaining-time bar, a filled image

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void ShowPower();
  void ClearUI();
  void GetPower();         // starts the offered power-up (after a watched video)
  void OnCompletePower();  // ends whichever power-up runs

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;
  static void ResetStatics();  // tests

 private:
  void OfferStep(float dt);
  void CountdownStep(float dt);
  void CountStep(float dt);
  void SetImages();
};
