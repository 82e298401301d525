#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class AudioSource;

// One start of a sound, as the play log keeps it.
struct AudioPlayRecord {
  std::string clip;
  std::string source;          // path of the source's node
  float volume = 1.0f;         // the source's volume (× the one-shot's scale)
  float listenerVolume = 1.0f; // AudioListener::volume at the start
  float pitch = 1.0f;
  float time = 0.0f;           // unscaled seconds since start-up when it starts sounding
  float startPosition = 0.0f;  // seconds into the clip
  bool oneShot = false;
  bool loop = false;

  float HeardVolume() const { return volume * listenerVolume; }  // 0 means nothing was heard
};

// Owns the mixer and the play log. Every frame it hands the listener volume to the mixer,
// pushes the sources' settings to their voices and, unless a device pulls the mix, moves the
// voices on by the unscaled frame time (sound does not stop with the time scale).
class AudioSystem : public EngineSystem {
 public:
  static constexpr size_t playLogLimit = 10000;  // oldest records go first past this

  AudioSystem();
  static AudioSystem* Get();  // the current engine's, or null without an engine

  AudioMixer& Mixer() { return mixer; }
  const std::deque<AudioPlayRecord>& PlayLog() const { return playLog; }
  void ClearPlayLog() { playLog.clear(); }
  void Record(AudioPlayRecord record);

  void Track(AudioSource& source);  // a source with voices; forgotten once they end
  void EndFrame() override;

 private:
  AudioMixer mixer;
  std::deque<AudioPlayRecord> playLog;
  std::vector<Ref<AudioSource>> sources;  // turn null when a source is destroyed
  double pendingFrames = 0.0;  // output frames owed to Advance, carried between frames
};
