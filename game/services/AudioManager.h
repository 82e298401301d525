#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioObject;

// The shared sounds that code plays (the punch), and the switch of all sound through the
// global listener volume. Reached through `_Instance`.
class AudioManager : public Component {
  PEL_COMPONENT(AudioManager)
  static inline AudioManager* _Instance = nullptr;  // set on creation

  Ref<AudioObject> punch;  // a punch that hits corn

  void Awake() override;
  void Start() override { SetAudioVolume(); }
  void OnDestroy() override;

  void SetAudioVolume();  // listener volume 1 with sound on, else 0

  void Reflect(FieldVisitor& v) override;
  static void ResetStatics();  // tests
};
