/*
 * Measures sample buffers so that tests can put numbers on how a sound would come across.
 * ShareAbove() compares the energy of the filtered signal with that of the original, and Rms()
 * builds on the same energy sum.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

// Level figures of a mono signal, as a phone speaker would be judged: the share of its
// energy above a frequency (a 2nd-order Butterworth high-pass run over it), RMS and peak.
namespace SoundMeasure {

inline std::vector<float> HighPass(const std::vector<float>& in, double cutoffHz, double rate = 44100.0) {
  // This alpha is sin(w) / 2Q with Q = 1 / sqrt(2), the Butterworth case. The cutoff must lie
  // between 0 and half the rate.
  const double w = 2.0 * 3.141592653589793 * cutoffHz / rate, alpha = std::sin(w) / std::sqrt(2.0);
  const double a0 = 1.0 + alpha, cw = std::cos(w);
  // The three b values add up to zero, so a constant offset dies away in the output.
  const double b0 = (1.0 + cw) / 2.0 / a0, b1 = -(1.0 + cw) / a0, b2 = b0;
  const double a1 = -2.0 * cw / a0, a2 = (1.0 - alpha) / a0;
  std::vector<float> out(in.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const double x = in[i], y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // Older values move first; the other way round, both history slots would hold the newest
    // sample.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    out[i] = static_cast<float>(y);
  }
  return out;
}

inline double Energy(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  double sum = 0.0;
  const float* samples = s.data();
  for (size_t i = from, end = std::min(to, s.size()); i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return sum;
}

inline double Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  const size_t n = std::min(to, s.size()) - std::min(from, s.size());
  // An empty range gives 0.0 instead of a division by zero.
  return n ? std::sqrt(Energy(s, from, to) / static_cast<double>(n)) : 0.0;
}

// The floor keeps silence finite, at -240 dB. An amplitude of 0.5 gives about -6 dB.
inline double Db(double level) { return 20.0 * std::log10(std::max(level, 1e-12)); }

inline double ShareAbove(const std::vector<float>& s, double cutoffHz) {
  // The filter runs at its default rate, so the signal must be sampled at 44100 Hz for the cutoff
  // to hold. Silence gives 0.0.
  const double all = Energy(s);
  return all > 0.0 ? Energy(HighPass(s, cutoffHz)) / all : 0.0;
}

inline float Peak(const std::vector<float>& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

}  // namespace SoundMeasure
