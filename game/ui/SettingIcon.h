#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;

// The settings menu on the HUD: tapping the settings button shrinks it away and pops up a
// vibration toggle and a sound toggle, each tinted by whether its feature is on. The menu
// folds back by itself once more than five seconds of game time pass without a tap.
// The flags it flips reach the save file with the next save of the game state.
class SettingIcon : public Component {
  PEL_COMPONENT(SettingIcon, Component)

  static constexpr float foldSeconds = 5.0f;  // folds once the timer is strictly past this
  static constexpr float popSeconds = 0.3f;   // length of each grow or shrink

  glm::vec4 onColor{1.0f};   // tint of a toggle whose feature is on
  glm::vec4 offColor{0.5f, 0.5f, 0.5f, 1.0f};  // tint of a toggle whose feature is off
  Ref<Image> sfx;            // image of the sound toggle
  Ref<Image> vibrate;        // image of the vibration toggle
  Ref<Node> settingIcon;     // the settings button
  Ref<Node> vibIcon;         // the vibration toggle button
  Ref<Node> sfxIcon;         // the sound toggle button

  void Start() override;   // CheckAll, so a muted game is silent from the first frame
  void Update() override;  // counts scaled time while open and folds the menu

  void OnSettingTap();  // opens the menu
  void ToggleVibrate();
  void ToggleSFX();

  void CheckAll();     // tints both toggles and sets the listener volume from the flags
  void SettingBack();  // folds the menu
  static void OpenButton(Node* target, float delay);   // grows to scale 1, back-out easing
  static void CloseButton(Node* target, float delay);  // shrinks to scale 0, back-in easing

  bool IsOpen() const { return isOpen; }
  float Timer() const { return timer; }

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  float timer = 0.0f;  // seconds since the menu opened or a toggle was last tapped
  bool isOpen = false;
};
