#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

// The voices that sound right now, and the mix of them. Audio sources start and steer voices
// from the main thread; the window build's audio device pulls the mix with Mix(), possibly
// from its own thread, so every operation takes the mixer's lock. Headless runs call
// Advance() instead, so voices still end on time with nothing to hear.
class AudioMixer {
 public:
  using VoiceId = std::uint32_t;  // 0 is never a voice

  struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;         // 0 to 1
    float pitch = 1.0f;          // playback rate: 2 plays an octave up in half the time
    bool loop = false;
    double startSeconds = 0.0;   // position in the clip to start from
    double delaySeconds = 0.0;   // silence before it starts
  };

  VoiceId Start(const VoiceStart& start);
  void Stop(VoiceId id);
  void SetPaused(VoiceId id, bool paused);
  void SetParameters(VoiceId id, float volume, float pitch, bool loop);
  void Seek(VoiceId id, double seconds);
  bool IsSounding(VoiceId id) const;  // started or waiting out its delay, not paused, not ended
  bool Exists(VoiceId id) const;      // not ended or stopped; paused voices exist
  double Position(VoiceId id) const;  // seconds into the clip, 0 for a voice that has gone
  int VoiceCount() const;

  void SetListenerVolume(float volume);  // scales every voice, 0 to 1
  float ListenerVolume() const;

  static constexpr float softClipKnee = 0.8f;  // the mix is bent softly above this level
  static constexpr float loudest = 0.999f;     // and never reaches full scale

  // Writes `frames` frames of the mix at OutputRate() into `out` (overwriting it), the same
  // mono mix on each of `channels` interleaved channels, and moves every voice on.
  void Mix(float* out, int frames, int channels = 1);
  void Advance(int frames);  // moves every voice on as Mix would, without output

  int OutputRate() const;
  void SetOutputRate(int samplesPerSecond);  // the device's rate; pitch resamples to it
  // True once a device pulls the mix: the audio system then stops advancing voices itself.
  bool IsDeviceDriven() const;
  void SetDeviceDriven(bool value);

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // in clip samples
    double delayFrames = 0.0;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    bool ended = false;
  };

  Voice* FindLocked(VoiceId id);
  const Voice* FindLocked(VoiceId id) const;
  void RunLocked(float* out, int frames, int channels);
  void RunVoice(Voice& voice, float* out, int frames, int channels, float listener);
  static void Skip(Voice& voice, int frames, double step, double length);

  mutable std::mutex mutex;
  std::vector<Voice> voices;
  VoiceId nextId = 1;
  float listenerVolume = 1.0f;
  int outputRate = AudioClip::defaultFrequency;
  bool deviceDriven = false;
};
