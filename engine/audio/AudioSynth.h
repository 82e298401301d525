#pragma once
#include <vector>

// The game's short sound effects, made from sine partials with exponential decays, as mono
// samples at 44.1 kHz peaking at 0.8. They are fixed waveforms: no random draws.
class AudioSynth {
 public:
  static std::vector<float> Punch();  // a low thump with a short smack on top, 0.2 s
  static std::vector<float> Coin();   // two bright chime notes, a fourth apart, 0.4 s
  static std::vector<float> Pop();    // a quick rising blip, 0.1 s
  static std::vector<float> Click();  // a tiny tick, 0.03 s
};
