// The game's sound effects, registered with the engine's synthesizer at program start and
// made the first time one is played. They are written for a phone's speaker: most of each
// sound's energy lies between about 300 Hz and 5 kHz, where such a speaker plays.
#include <cassert>

#include "engine/audio/AudioSynth.h"

namespace {

using Recipe = AudioSynth::Recipe;

// A thump that glides down under a bright smack: the smack and the knock of the glove are
// what a phone speaker plays, the thump gives the weight on headphones.
std::vector<float> Punch(double low, double seconds, double decay, double smack) {
  return AudioSynth::Render(Recipe{
      .seconds = seconds,
      .partials = {{low, low * 0.5, 0.32, decay},
                   {low * 2.6, low * 1.8, 0.55, decay * 0.7},
                   {low * 4.3, low * 3.2, 0.35, decay * 0.45},
                   {smack, smack * 0.8, 0.3, 0.012},
                   {smack * 1.5, smack * 1.2, 0.2, 0.008}},
      .noises = {{900, 4500, 2.2, 0.014}, {400, 1600, 1.2, 0.035}},
  });
}

// Two bright chime notes, a fourth apart.
std::vector<float> Coin() {
  return AudioSynth::Render(Recipe{.seconds = 0.4,
                                   .partials = {{988, 988, 0.8, 0.05},
                                                {1976, 1976, 0.2, 0.03},
                                                {1319, 1319, 0.9, 0.12, 0.07},
                                                {2638, 2638, 0.25, 0.06, 0.07}}});
}

// Something bought opens: a burst of air and a rising pop, then a sparkle.
std::vector<float> Pop() {
  return AudioSynth::Render(Recipe{.seconds = 0.6,
                                   .partials = {{380, 1150, 1.0, 0.05},
                                                {760, 2300, 0.3, 0.03},
                                                {1568, 1568, 0.35, 0.1, 0.09},
                                                {2093, 2093, 0.3, 0.12, 0.14},
                                                {2637, 2637, 0.25, 0.14, 0.19}},
                                   .noises = {{600, 5000, 1.4, 0.06}, {1500, 6000, 0.5, 0.12, 0.05}}});
}

std::vector<float> Click() {
  return AudioSynth::Render(Recipe{.seconds = 0.03, .partials = {{2000, 2000, 1.0, 0.004}, {4500, 4500, 0.4, 0.002}}});
}

// A corn picked up: a short wooden tick, played higher the faster pickups come.
std::vector<float> Tick() {
  return AudioSynth::Render(Recipe{.seconds = 0.07,
                                   .partials = {{1320, 1250, 1.0, 0.012}, {2640, 2500, 0.35, 0.008},
                                                {3960, 3800, 0.15, 0.005}},
                                   .noises = {{2000, 6000, 0.4, 0.004}}});
}

// One payment step: a soft coin blip, played a step higher with each payment in a row.
std::vector<float> Pay() {
  return AudioSynth::Render(Recipe{.seconds = 0.12,
                                   .partials = {{784, 784, 1.0, 0.03}, {1568, 1568, 0.4, 0.02},
                                                {2352, 2352, 0.15, 0.012}},
                                   .noises = {{1500, 5000, 0.3, 0.003}}});
}

// A rank-up: a rising arpeggio of bright brass-like notes that lands on a held chord.
std::vector<float> Fanfare() {
  Recipe r{.seconds = 1.6, .peak = 0.8};
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int i = 0; i < 4; ++i) {
    const double f = notes[i], at = 0.11 * i;
    const double hold = i == 3 ? 0.9 : 0.1;
    for (int h = 1; h <= 4; ++h)
      r.partials.push_back({f * h, f * h, 1.0 / h, i == 3 ? 0.6 : 0.15, at, 0.012, hold});
  }
  for (double f : {523.25, 659.25, 783.99})  // the chord under the last note
    for (int h = 1; h <= 3; ++h) r.partials.push_back({f * h, f * h, 0.45 / h, 0.7, 0.33, 0.03, 0.9});
  r.noises = {{3000, 9000, 0.25, 0.35, 0.33, 0.05}};
  return AudioSynth::Render(r);
}

// A power-up starts: a fast sweep up into a shimmering fifth.
std::vector<float> PowerUpStart() {
  return AudioSynth::Render(Recipe{.seconds = 0.7,
                                   .partials = {{440, 1760, 0.9, 0.25, 0.0, 0.01, 0.3},
                                                {880, 3520, 0.3, 0.2, 0.0, 0.01, 0.3},
                                                {1760, 1760, 0.5, 0.2, 0.28},
                                                {2637, 2637, 0.4, 0.2, 0.3},
                                                {3520, 3520, 0.25, 0.15, 0.32}},
                                   .noises = {{2500, 8000, 0.3, 0.15, 0.28}}});
}

// A power-up ends: two falling notes.
std::vector<float> PowerUpEnd() {
  return AudioSynth::Render(Recipe{.seconds = 0.5,
                                   .partials = {{1175, 1175, 0.8, 0.08},
                                                {2350, 2350, 0.25, 0.05},
                                                {784, 784, 0.9, 0.14, 0.13},
                                                {1568, 1568, 0.3, 0.08, 0.13},
                                                {2352, 2352, 0.12, 0.05, 0.13}}});
}

bool RegisterAll() {
  bool all = true;
  auto add = [&](const char* name, AudioSynth::Maker make) { all = AudioSynth::Register(name, std::move(make)) && all; };
  add("punch", [] { return Punch(170, 0.2, 0.045, 1130); });
  add("punch_low", [] { return Punch(140, 0.22, 0.055, 900); });
  add("punch_snap", [] { return Punch(200, 0.16, 0.035, 1350); });
  add("coin", Coin);
  add("pop", Pop);
  add("click", Click);
  add("tick", Tick);
  add("pay", Pay);
  add("fanfare", Fanfare);
  add("power_start", PowerUpStart);
  add("power_end", PowerUpEnd);
  assert(all && "two sounds of one name");
  return all;
}

const bool registered = RegisterAll();

}  // namespace
