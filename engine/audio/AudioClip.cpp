/*
 * Keeps one shared map from name to clip, filled in two ways: Add stores a finished clip, and Find
 * renders a missing one through AudioSynth and stores the result for later calls.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "engine/audio/AudioSynth.h"

namespace {

using Registry = std::map<std::string, std::shared_ptr<const AudioClip>>;

Registry& Clips() {
  static Registry clips;
  return clips;
}

}  // namespace

AudioClip::AudioClip(std::string clipName, std::vector<float> pcm, int samplesPerSecond)
    : name(std::move(clipName)), samples(std::move(pcm)), frequency(samplesPerSecond) {
  assert(frequency > 0);
}

float AudioClip::Length() const { return static_cast<float>(samples.size()) / static_cast<float>(frequency); }

std::shared_ptr<const AudioClip> AudioClip::Find(const std::string& clipName) {
  Registry& clips = Clips();
  auto it = clips.find(clipName);
  if (it != clips.end()) return it->second;
  std::vector<float> samples = AudioSynth::Make(clipName);
  // An empty result is not stored, so a sound registered with AudioSynth later is still found.
  if (samples.empty()) return nullptr;
  auto made = std::make_shared<const AudioClip>(clipName, std::move(samples));
  clips[clipName] = made;
  return made;
}

void AudioClip::Add(std::shared_ptr<const AudioClip> clip) {
  assert(clip);
  // std::move is only a cast; the pointer is emptied by the assignment itself, after Name() has
  // been read.
  Clips()[clip->Name()] = std::move(clip);
}

std::vector<std::string> AudioClip::Names() {
  std::vector<std::string> names = AudioSynth::Names();
  for (const auto& [name, clip] : Clips()) names.push_back(name);
  std::sort(names.begin(), names.end());
  // unique drops only neighbours, so the sort must come first; a synthesized sound already
  // rendered stands in both lists.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}
