/*
 * Logs started sounds and, at the end of each frame, updates the voices before the mix moves on.
 * Track adds a source once; EndFrame drops it when it is destroyed or SyncVoices returns false.
 * Volumes and settings go in before Advance, so the new frames use them.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

PEL_REGISTER_SYSTEM(AudioSystem, SystemOrder::audio);

AudioSystem::AudioSystem() { AudioListener::volume = 1.0f; }

AudioSystem* AudioSystem::Get() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Record(AudioPlayRecord record) {
  playLog.push_back(std::move(record));
  if (playLog.size() > playLogLimit) playLog.pop_front();
}

void AudioSystem::Track(AudioSource& source) {
  for (const auto& s : sources)
    if (s == &source) return;
  sources.emplace_back(&source);
}

void AudioSystem::EndFrame() {
  mixer.SetListenerVolume(AudioListener::volume);
  sources.erase(std::remove_if(sources.begin(), sources.end(),
                               [](const Ref<AudioSource>& s) { return !s || !s->SyncVoices(); }),
                sources.end());
  if (mixer.IsDeviceDriven()) return;
  // Carries the fraction over so rounding never drifts: 0.0167 s at 44100 Hz gives 736.47 frames,
  // so 736 advance and 0.47 waits.
  pendingFrames += static_cast<double>(Time::unscaledDeltaTime) * mixer.OutputRate();
  const double whole = std::floor(pendingFrames);
  pendingFrames -= whole;
  mixer.Advance(static_cast<int>(whole));
}
