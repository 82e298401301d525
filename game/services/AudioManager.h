#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/PitchRun.h"

class AudioObject;

// The shared sounds that code plays, and the switch of all sound through the global
// listener volume. Reached through `_Instance`.
class AudioManager : public Component {
  PEL_COMPONENT(AudioManager, Component)
  static inline AudioManager* _Instance = nullptr;  // set on creation

  Ref<AudioObject> punch;       // a punch that hits corn
  Ref<AudioObject> coin;        // money comes in: a sale, a cart's load, a reward
  Ref<AudioObject> pop;         // something bought opens
  Ref<AudioObject> click;       // any button is clicked
  Ref<AudioObject> pickup;      // a corn joins the player's stack
  Ref<AudioObject> payment;     // one payment step at a pad
  Ref<AudioObject> rankUp;      // a new rank
  Ref<AudioObject> powerStart;  // a power-up starts
  Ref<AudioObject> powerEnd;    // and ends

  // Each plays through the registered instance, if any and if its object is set.
  static void PlayCoin();  // not restarted while it still rings, so fast sales ring steadily
  static void PlayPop();
  static void PlayPickup();       // higher the quicker pickups follow one another
  static void PlayPaymentStep();  // a step higher with each payment in a row
  static void PlayRankUp();
  static void PlayPowerStart();
  static void PlayPowerEnd();

  void Awake() override;
  void Start() override { SetAudioVolume(); }
  void OnDestroy() override;

  void SetAudioVolume();  // listener volume 1 with sound on, else 0

  void Reflect(FieldVisitor& v) override;
  static void ResetStatics();  // tests

 private:
  PitchRun pickupRun{0.3f, 7};    // pickups a blow knocks loose come within a few tenths
  PitchRun paymentRun{0.6f, 12};  // payment steps come at most 0.4 s apart on a pad
};
