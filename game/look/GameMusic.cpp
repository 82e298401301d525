// The farm's music: an eight-bar loop in C major at 100 beats a minute (19.2 s) with a
// plucked tune over soft chords, a bass and a light shaker. The second four bars answer the
// first with another tune and other chords, so the loop does not sound like one bar over
// and over. It is registered as "meadow", the clip the scene loops under the effects.
#include <cassert>
#include <cmath>

#include "engine/audio/AudioSynth.h"

namespace {

using Partial = AudioSynth::Partial;

constexpr double beat = 0.6;
constexpr double eighth = beat / 2.0;
constexpr double bar = beat * 4.0;
constexpr int bars = 8;

double Hz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

struct TuneNote {
  int bar;
  int eighth;   // position in the bar
  int note;     // MIDI note
  int eighths;  // length
};

// Phrase A over C, Am, F, G; phrase B over Am, F, C, G.
constexpr TuneNote tune[] = {
    {0, 0, 76, 2}, {0, 2, 79, 2}, {0, 4, 84, 2}, {0, 6, 79, 1}, {0, 7, 76, 1},  //
    {1, 0, 81, 2}, {1, 2, 84, 2}, {1, 4, 81, 2}, {1, 6, 76, 2},                 //
    {2, 0, 77, 1}, {2, 1, 81, 1}, {2, 2, 84, 2}, {2, 4, 81, 2}, {2, 6, 77, 1}, {2, 7, 81, 1},
    {3, 0, 79, 3}, {3, 3, 83, 1}, {3, 4, 86, 2}, {3, 6, 83, 2},  //
    {4, 0, 84, 2}, {4, 2, 83, 1}, {4, 3, 81, 1}, {4, 4, 76, 4},  //
    {5, 0, 77, 1}, {5, 1, 79, 1}, {5, 2, 81, 1}, {5, 3, 84, 3}, {5, 6, 81, 2},
    {6, 0, 79, 2}, {6, 2, 76, 1}, {6, 3, 79, 1}, {6, 4, 84, 1}, {6, 5, 88, 3},
    {7, 0, 86, 2}, {7, 2, 83, 2}, {7, 4, 79, 2}, {7, 6, 83, 2},
};

struct Chord {
  int bass;
  int tones[3];
};
constexpr Chord chords[bars] = {
    {48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    {45, {60, 64, 69}}, {41, {60, 65, 69}}, {48, {60, 64, 67}}, {43, {59, 62, 67}},
};

void AddTune(std::vector<Partial>& out) {
  for (const TuneNote& n : tune) {
    const double at = n.bar * bar + n.eighth * eighth, f = Hz(n.note), held = n.eighths * eighth;
    out.push_back({f, f, 0.5, 0.35, at, 0.004, held});
    out.push_back({2 * f, 2 * f, 0.18, 0.18, at, 0.004, held});
    out.push_back({3 * f, 3 * f, 0.08, 0.1, at, 0.004, held});
  }
}

// Each chord swells in over the bar and rings into the next one a little.
void AddChords(std::vector<Partial>& out) {
  for (int b = 0; b < bars; ++b) {
    for (int tone : chords[b].tones) {
      const double f = Hz(tone);
      out.push_back({f, f, 0.2, 3.0, b * bar, 0.25, bar - 0.05});
      out.push_back({2 * f, 2 * f, 0.07, 2.0, b * bar, 0.3, bar - 0.05});
    }
  }
}

// The root on beats 1 and 3, with enough overtones to be heard on a small speaker.
void AddBass(std::vector<Partial>& out) {
  for (int b = 0; b < bars; ++b) {
    for (int hit = 0; hit < 2; ++hit) {
      const double at = b * bar + hit * 2 * beat, f = Hz(chords[b].bass);
      for (int h = 1; h <= 4; ++h) out.push_back({f * h, f * h, 0.35 / h, 0.3, at, 0.006, 2 * beat - 0.1});
    }
  }
}

std::vector<AudioSynth::Noise> Shaker() {
  std::vector<AudioSynth::Noise> out;
  for (int e = 0; e < bars * 8; ++e) {
    const bool offBeat = e % 2 == 1;
    out.push_back({5000, 11000, offBeat ? 0.16 : 0.07, 0.025, e * eighth, 0.003});
  }
  return out;
}

std::vector<float> Meadow() {
  AudioSynth::Recipe r{.seconds = bars * bar, .peak = 0.5, .loop = true};
  AddTune(r.partials);
  AddChords(r.partials);
  AddBass(r.partials);
  r.noises = Shaker();
  return AudioSynth::Render(r);
}

const bool registered = [] {
  const bool added = AudioSynth::Register("meadow", Meadow);
  assert(added && "two sounds of one name");
  return added;
}();

}  // namespace
