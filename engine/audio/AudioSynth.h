#pragma once
#include <functional>
#include <string>
#include <vector>

// Sounds made in code. A recipe is a sum of sine partials (each with its own start, glide,
// attack and exponential decay) and bands of noise, rendered as mono samples at 44.1 kHz and
// scaled to a peak. Rendering is deterministic: the noise is a fixed sequence, not a random
// draw. Named recipes live in a registry; the clip registry (AudioClip::Find) renders one
// the first time its name is asked for, so registering costs nothing at program start.
class AudioSynth {
 public:
  struct Partial {
    double frequency;             // Hz at the start
    double endFrequency;          // Hz at the end of the sound (a glide); the same for none
    double amplitude;
    double decay;                 // seconds for the level to fall to 1/e
    double start = 0.0;           // seconds into the sound
    double attack = 0.002;        // seconds of the linear rise, so no partial starts with a click
    double length = 0.0;          // seconds until a 20 ms release; 0: until it has decayed
  };
  // Noise band-passed between two frequencies (two one-pole filters each way).
  struct Noise {
    double lowHz;
    double highHz;
    double amplitude;
    double decay;
    double start = 0.0;
    double attack = 0.001;
  };
  struct Recipe {
    double seconds = 0.2;
    std::vector<Partial> partials = {};
    std::vector<Noise> noises = {};
    double peak = 0.8;   // the loudest sample after scaling
    bool loop = false;   // what rings past the end comes back in at the start; no end fade
  };

  static std::vector<float> Render(const Recipe& recipe);

  using Maker = std::function<std::vector<float>()>;
  // False, keeping the first, when a sound of that name is already registered.
  static bool Register(const std::string& name, Maker make);
  static bool Has(const std::string& name);
  static std::vector<float> Make(const std::string& name);  // empty when none has the name
  static std::vector<std::string> Names();                  // sorted
};
