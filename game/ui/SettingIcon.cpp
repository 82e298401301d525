/*
 * Drives a small menu from one open flag and one timer. Opening and toggling reset the timer,
 * Update folds the menu when it runs out, and CheckAll brings tints and sound volume in line with
 * the flags in GameMaster.
 */
#include "game/ui/SettingIcon.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(SettingIcon);

void SettingIcon::Start() { CheckAll(); }

void SettingIcon::Update() {
  if (!isOpen) return;
  timer += Time::deltaTime;
  // A toggle tapped at 4 s restarts the count, so the menu then stays until just past 9 s.
  if (timer > foldSeconds) SettingBack();
}

void SettingIcon::CheckAll() {
  if (vibrate) vibrate->color = GameMaster::vibration ? onColor : offColor;
  if (sfx) sfx->color = GameMaster::sfx ? onColor : offColor;
  AudioListener::volume = GameMaster::sfx ? 1.0f : 0.0f;
}

void SettingIcon::OpenButton(Node* target, float delay) {
  if (!target) return;
  Tween::Scale(target, 1.0f, popSeconds).SetDelay(delay).SetEase(Ease::outBack);
}

void SettingIcon::CloseButton(Node* target, float delay) {
  if (!target) return;
  Tween::Scale(target, 0.0f, popSeconds).SetDelay(delay).SetEase(Ease::inBack);
}

void SettingIcon::OnSettingTap() {
  timer = 0.0f;
  isOpen = true;
  CloseButton(settingIcon.Get(), 0.0f);
  OpenButton(vibIcon.Get(), popSeconds);  // the toggles grow once the settings button has shrunk
  OpenButton(sfxIcon.Get(), popSeconds);
}

void SettingIcon::SettingBack() {
  isOpen = false;
  // The reverse of opening: the toggles shrink during the first 0.3 s, then the settings button
  // grows.
  OpenButton(settingIcon.Get(), popSeconds);
  CloseButton(vibIcon.Get(), 0.0f);
  CloseButton(sfxIcon.Get(), 0.0f);
}

void SettingIcon::ToggleVibrate() {
  timer = 0.0f;
  GameMaster::vibration = !GameMaster::vibration;
  CheckAll();
}

void SettingIcon::ToggleSFX() {
  timer = 0.0f;
  GameMaster::sfx = !GameMaster::sfx;
  // Must follow the flip, or the tint and the volume would keep the old state.
  CheckAll();
}

void SettingIcon::Reflect(FieldVisitor& v) {
  v.Field("onColor", onColor);
  v.Field("offColor", offColor);
  v.Field("sfx", sfx);
  v.Field("vibrate", vibrate);
  v.Field("settingIcon", settingIcon);
  v.Field("vibIcon", vibIcon);
  v.Field("sfxIcon", sfxIcon);
}

// SettingBack is not listed, as Update calls it directly.
void SettingIcon::ReflectMethods(MethodVisitor& v) {
  v.Method("OnSettingTap", this, &SettingIcon::OnSettingTap);
  v.Method("ToggleVibrate", this, &SettingIcon::ToggleVibrate);
  v.Method("ToggleSFX", this, &SettingIcon::ToggleSFX);
}
