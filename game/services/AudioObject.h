#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioSource;

// Wraps the audio source on its node: every play first picks one of `clips` at random (or
// keeps the source's own clip when there are none), optionally with a random pitch.
class AudioObject : public Component {
  PEL_COMPONENT(AudioObject, Component)
  Ref<AudioSource> aSource;          // the source on this node, taken on creation
  std::vector<std::string> clips;    // clip names, alternatives; empty: the source's own clip
  bool startOnPlay = false;          // play once before the first frame

  static constexpr float minPitch = 0.9f;
  static constexpr float maxPitch = 1.2f;

  void Awake() override;
  void Start() override;

  void StartPlay();
  void StartPlayOnce(bool varPitch);          // nothing while the source is playing
  void StartPlayWithVolume(float vol);
  void StartPlayWithPitch();                  // a random pitch in [0.9, 1.2]
  void StartPlayWithPitch(float pitch);
  void StartPlay(float time, uint64_t delay);  // from `time` seconds, after `delay` samples at 44.1 kHz
  void Stop();
  void Pause();

  float StartVolume() const { return startVol; }

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  void PickClip();
  void Play();
  float startVol = 1.0f;
};
