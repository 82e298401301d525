#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace {

constexpr double rate = AudioClip::defaultFrequency;
constexpr double twoPi = 6.283185307179586;

struct Partial {
  double frequency;  // Hz at the start
  double endFrequency;  // Hz at the end of the sound (a glide), same as start for none
  double amplitude;
  double decay;      // seconds for the level to fall to 1/e
  double start = 0.0;  // seconds into the sound
};

// Sums the partials; each has a 2 ms attack so no partial starts with a click.
std::vector<float> Render(double seconds, const std::vector<Partial>& partials) {
  const auto count = static_cast<size_t>(seconds * rate);
  std::vector<double> mix(count, 0.0);
  for (const Partial& p : partials) {
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate - p.start;
      if (t < 0.0) continue;
      const double glide = p.frequency * std::pow(p.endFrequency / p.frequency, std::min(1.0, t / seconds));
      phase += twoPi * glide / rate;
      const double envelope = std::min(1.0, t / 0.002) * std::exp(-t / p.decay);
      mix[i] += p.amplitude * envelope * std::sin(phase);
    }
  }
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  // Normalise to 0.8 and fade the last 5 ms, so the clip ends on silence.
  const auto fade = static_cast<size_t>(0.005 * rate);
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) {
    const double tail = i + fade >= count ? static_cast<double>(count - i) / static_cast<double>(fade) : 1.0;
    out[i] = static_cast<float>(0.8 * mix[i] / peak * tail);
  }
  return out;
}

}  // namespace

std::vector<float> AudioSynth::Punch() {
  return Render(0.2, {{150, 50, 1.0, 0.045},
                      {300, 100, 0.35, 0.02},
                      {1130, 900, 0.25, 0.008},
                      {1710, 1400, 0.2, 0.006},
                      {2390, 2100, 0.15, 0.005}});
}

std::vector<float> AudioSynth::Coin() {
  return Render(0.4, {{988, 988, 0.8, 0.05},
                      {1976, 1976, 0.2, 0.03},
                      {1319, 1319, 0.9, 0.12, 0.07},
                      {2638, 2638, 0.25, 0.06, 0.07}});
}

std::vector<float> AudioSynth::Pop() {
  return Render(0.1, {{320, 960, 1.0, 0.025}, {640, 1920, 0.25, 0.015}});
}

std::vector<float> AudioSynth::Click() {
  return Render(0.03, {{2000, 2000, 1.0, 0.004}, {4500, 4500, 0.4, 0.002}});
}

std::vector<float> AudioSynth::PunchLow() {
  return Render(0.22, {{120, 42, 1.0, 0.055}, {240, 84, 0.4, 0.025}, {900, 700, 0.2, 0.008}, {1500, 1250, 0.12, 0.006}});
}

std::vector<float> AudioSynth::PunchSnap() {
  return Render(0.16, {{175, 60, 1.0, 0.035}, {350, 120, 0.3, 0.015}, {1350, 1100, 0.3, 0.006}, {2900, 2600, 0.2, 0.004}});
}

// Every sine turns by a fixed angle per sample, so each is kept as a point on the unit circle
// and rotated (two multiplies and adds) instead of calling sin for every sample: the 4 s clip
// is built in a millisecond or so, which a phone's start-up notices.
std::vector<float> AudioSynth::Meadow() {
  constexpr double seconds = 4.0;
  // A, C#, E and the A above, each a whole number of cycles in 4 s; each swells at its own
  // slow pace (1/4, 1/2 or 3/4 Hz), so the chord keeps moving.
  const double notes[][3] = {{220.0, 0.25, 0.0}, {277.5, 0.5, 1.3}, {330.0, 0.75, 2.1}, {440.0, 0.25, 3.4}};
  struct Turning {
    double c, s, stepC, stepS;
    void Next() {
      const double nc = c * stepC - s * stepS;
      s = s * stepC + c * stepS;
      c = nc;
    }
  };
  std::vector<Turning> tone, swell;
  for (const auto& n : notes) {
    tone.push_back({1.0, 0.0, std::cos(twoPi * n[0] / rate), std::sin(twoPi * n[0] / rate)});
    swell.push_back({std::cos(n[2]), std::sin(n[2]), std::cos(twoPi * n[1] / rate), std::sin(twoPi * n[1] / rate)});
  }
  const auto count = static_cast<size_t>(seconds * rate);
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) {
    double v = 0.0;
    for (size_t k = 0; k < tone.size(); ++k) {
      v += (0.6 + 0.4 * swell[k].s) * tone[k].s;
      tone[k].Next();
      swell[k].Next();
    }
    out[i] = static_cast<float>(0.3 * v / 4.0);
  }
  return out;
}
