#pragma once
#include <memory>
#include <string>
#include <vector>

// A sound as mono float samples in [-1, 1]. Clips live in a registry by name: clips added at
// run time, and the sounds registered with AudioSynth, each rendered the first time it is
// asked for and kept.
class AudioClip {
 public:
  static constexpr int defaultFrequency = 44100;

  AudioClip(std::string name, std::vector<float> samples, int frequency = defaultFrequency);

  const std::string& Name() const { return name; }
  const std::vector<float>& Samples() const { return samples; }
  int Frequency() const { return frequency; }     // samples per second
  float Length() const;                           // seconds

  static std::shared_ptr<const AudioClip> Find(const std::string& clipName);  // null if none
  static void Add(std::shared_ptr<const AudioClip> clip);  // replaces a clip of the same name
  static std::vector<std::string> Names();                 // sorted, synthesized ones included

 private:
  std::string name;
  std::vector<float> samples;
  int frequency;
};
