#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioObject;

// The shared sounds that code plays (the punch), and the switch of all sound through the
// global listener volume. Reached through `_Instance`.
class AudioManager : public Component {
  PEL_COMPONENT(AudioManager, Component)
  static inline AudioManager* _Instance = nullptr;  // set on creation

  Ref<AudioObject> punch;  // a punch that hits corn
  Ref<AudioObject> coin;   // money comes in: a sale, a cart's load, a reward
  Ref<AudioObject> pop;    // something bought opens
  Ref<AudioObject> click;  // any button is clicked

  // Each plays through the registered instance, if any and if its object is set.
  static void PlayCoin();  // not restarted while it still rings, so fast sales ring steadily
  static void PlayPop();

  void Awake() override;
  void Start() override { SetAudioVolume(); }
  void OnDestroy() override;

  void SetAudioVolume();  // listener volume 1 with sound on, else 0

  void Reflect(FieldVisitor& v) override;
  static void ResetStatics();  // tests
};
