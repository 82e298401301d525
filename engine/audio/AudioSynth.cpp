#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/audio/AudioClip.h"

namespace {

constexpr double rate = AudioClip::defaultFrequency;
constexpr double twoPi = 6.283185307179586;
constexpr double release = 0.02;
constexpr double silentAfterDecays = 9.0;  // e^-9 is about -78 dB: nothing left to hear

std::map<std::string, AudioSynth::Maker>& Makers() {
  static std::map<std::string, AudioSynth::Maker> makers;
  return makers;
}

// Where a sound ringing past the end lands: the loop's start, or nowhere.
struct Canvas {
  std::vector<double>& mix;
  bool loop;
  void Add(size_t i, double v) {
    if (i < mix.size()) mix[i] += v;
    else if (loop) mix[i % mix.size()] += v;
  }
};

double Envelope(double t, double attack, double length) {
  double level = std::min(1.0, t / attack);
  if (length > 0.0 && t > length) level *= std::max(0.0, 1.0 - (t - length) / release);
  return level;
}

// A sine with no glide turns by a fixed angle per sample, so it is kept as a point on the
// unit circle and rotated; a gliding one sums its phase. The decay is a fixed factor.
void AddPartial(Canvas& canvas, const AudioSynth::Partial& p, double seconds) {
  const double span = p.length > 0.0 ? std::min(p.length + release, p.decay * silentAfterDecays)
                                     : p.decay * silentAfterDecays;
  const auto first = static_cast<size_t>(std::max(0.0, p.start) * rate);
  const auto count = static_cast<size_t>(span * rate);
  const bool glides = p.endFrequency != p.frequency;
  const double fade = std::exp(-1.0 / (p.decay * rate));
  double c = 1.0, s = 0.0, phase = 0.0, level = p.amplitude;
  const double stepC = std::cos(twoPi * p.frequency / rate), stepS = std::sin(twoPi * p.frequency / rate);
  for (size_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / rate;
    double value;
    if (glides) {
      phase += twoPi * p.frequency * std::pow(p.endFrequency / p.frequency, std::min(1.0, t / seconds)) / rate;
      value = std::sin(phase);
    } else {
      value = s;
      const double nc = c * stepC - s * stepS;
      s = s * stepC + c * stepS;
      c = nc;
    }
    canvas.Add(first + k, level * Envelope(t, p.attack, p.length) * value);
    level *= fade;
  }
}

// A fixed white noise (xorshift from a constant seed), band-limited by one-pole filters.
void AddNoise(Canvas& canvas, const AudioSynth::Noise& n, std::uint32_t seed) {
  const auto first = static_cast<size_t>(std::max(0.0, n.start) * rate);
  const auto count = static_cast<size_t>(n.decay * silentAfterDecays * rate);
  const double lowCut = 1.0 - std::exp(-twoPi * n.lowHz / rate);
  const double highCut = 1.0 - std::exp(-twoPi * n.highHz / rate);
  const double fade = std::exp(-1.0 / (n.decay * rate));
  double smooth1 = 0, smooth2 = 0, under1 = 0, under2 = 0, level = n.amplitude;
  for (size_t k = 0; k < count; ++k) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    const double white = static_cast<double>(seed) / 2147483648.0 - 1.0;
    smooth1 += highCut * (white - smooth1);  // two low-passes at the top of the band
    smooth2 += highCut * (smooth1 - smooth2);
    under1 += lowCut * (smooth2 - under1);   // two high-passes (x minus its low-pass) at the bottom
    const double above = smooth2 - under1;
    under2 += lowCut * (above - under2);
    const double band = above - under2;
    const double t = static_cast<double>(k) / rate;
    canvas.Add(first + k, level * std::min(1.0, t / n.attack) * band);
    level *= fade;
  }
}

}  // namespace

// Scaled to the peak; a one-shot fades over its last 5 ms, so the clip ends on silence.
std::vector<float> AudioSynth::Render(const Recipe& recipe) {
  std::vector<double> mix(static_cast<size_t>(recipe.seconds * rate), 0.0);
  if (mix.empty()) return {};
  Canvas canvas{mix, recipe.loop};
  for (const Partial& p : recipe.partials) AddPartial(canvas, p, recipe.seconds);
  std::uint32_t seed = 0x9E3779B9u;
  for (const Noise& n : recipe.noises) AddNoise(canvas, n, seed += 0x6D2B79F5u);
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  const size_t count = mix.size();
  const size_t fade = recipe.loop ? 0 : std::min(count, static_cast<size_t>(0.005 * rate));
  std::vector<float> out(count);
  for (size_t i = 0; i < count; ++i) {
    const double tail = i + fade >= count ? static_cast<double>(count - i) / static_cast<double>(fade + 1) : 1.0;
    out[i] = static_cast<float>(recipe.peak * mix[i] / peak * tail);
  }
  return out;
}

bool AudioSynth::Register(const std::string& name, Maker make) {
  if (!make) return false;
  return Makers().emplace(name, std::move(make)).second;
}

bool AudioSynth::Has(const std::string& name) { return Makers().contains(name); }

std::vector<float> AudioSynth::Make(const std::string& name) {
  const auto it = Makers().find(name);
  return it == Makers().end() ? std::vector<float>{} : it->second();
}

std::vector<std::string> AudioSynth::Names() {
  std::vector<std::string> names;
  for (const auto& [name, make] : Makers()) names.push_back(name);
  return names;
}
