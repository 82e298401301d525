#pragma once
#include <memory>
#include <string>
#include <vector>

// A sound as mono float samples in [-1, 1]. Clips live in a registry by name; the built-in
// ones ("punch", "punch_low", "punch_snap", "coin", "pop", "click", and the "meadow" loop) are made in code the first time any clip is asked for.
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
  static std::vector<std::string> Names();                 // sorted

 private:
  std::string name;
  std::vector<float> samples;
  int frequency;
};
