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
  static std::vector<float> PunchLow();   // a deeper, rounder thump, 0.22 s
  static std::vector<float> PunchSnap();  // a tighter thump with a crisper smack, 0.16 s
  // A soft major chord breathing in and out, 4 s, peaking at 0.3. Every partial and every
  // swell completes whole cycles, so it loops without a seam.
  static std::vector<float> Meadow();
};
