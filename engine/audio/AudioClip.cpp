/*
 * Keeps the registry of sounds by name and the basic facts of a clip. Find, Add and Names go
 * through Clips(), which builds the synthesized sounds on its first call, so an added clip can
 * replace a built-in one.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>
#include <map>

#include "engine/audio/AudioSynth.h"

namespace {

using Registry = std::map<std::string, std::shared_ptr<const AudioClip>>;

Registry& Clips() {
  static Registry clips = [] {
    Registry built;
    auto add = [&](const char* name, std::vector<float> samples) {
      built[name] = std::make_shared<const AudioClip>(name, std::move(samples));
    };
    add("punch", AudioSynth::Punch());
    add("coin", AudioSynth::Coin());
    add("pop", AudioSynth::Pop());
    add("click", AudioSynth::Click());
    add("punch_low", AudioSynth::PunchLow());
    add("punch_snap", AudioSynth::PunchSnap());
    add("meadow", AudioSynth::Meadow());
    return built;
  }();
  return clips;
}

}  // namespace

AudioClip::AudioClip(std::string clipName, std::vector<float> pcm, int samplesPerSecond)
    : name(std::move(clipName)), samples(std::move(pcm)), frequency(samplesPerSecond) {
  // Length() divides by the frequency, as does the mixer when it reports a position.
  assert(frequency > 0);
}

// 22050 samples at 44100 per second give 0.5 seconds.
float AudioClip::Length() const { return static_cast<float>(samples.size()) / static_cast<float>(frequency); }

std::shared_ptr<const AudioClip> AudioClip::Find(const std::string& clipName) {
  const Registry& clips = Clips();
  auto it = clips.find(clipName);
  return it == clips.end() ? nullptr : it->second;
}

void AudioClip::Add(std::shared_ptr<const AudioClip> clip) {
  assert(clip);
  // Whoever already holds the replaced clip keeps it alive through their own pointer. The name is
  // read before the assignment empties `clip`.
  Clips()[clip->Name()] = std::move(clip);
}

std::vector<std::string> AudioClip::Names() {
  std::vector<std::string> names;
  for (const auto& [name, clip] : Clips()) names.push_back(name);
  return names;
}
