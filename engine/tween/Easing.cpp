#include "engine/tween/Easing.h"

#include <array>
#include <cmath>

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float backOvershoot = 1.70158f;

// The curves in the order of the enumeration, each family as its "in" curve.
enum class Family { sine, quad, cubic, quart, quint, expo, circ, elastic, back, bounce };

// Four parabolic arcs, each lower than the one before.
float OutBounce(float u) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (u < 1.0f / d) return n * u * u;
  if (u < 2.0f / d) return n * (u - 1.5f / d) * (u - 1.5f / d) + 0.75f;
  if (u < 2.5f / d) return n * (u - 2.25f / d) * (u - 2.25f / d) + 0.9375f;
  return n * (u - 2.625f / d) * (u - 2.625f / d) + 0.984375f;
}

float In(Family family, float u) {
  switch (family) {
    case Family::sine: return 1.0f - std::cos(u * pi / 2.0f);
    case Family::quad: return u * u;
    case Family::cubic: return u * u * u;
    case Family::quart: return u * u * u * u;
    case Family::quint: return u * u * u * u * u;
    case Family::expo: return u <= 0.0f ? 0.0f : std::exp2(10.0f * u - 10.0f);
    case Family::circ: return 1.0f - std::sqrt(1.0f - u * u);
    case Family::elastic: return -std::exp2(10.0f * u - 10.0f) * std::sin((10.0f * u - 10.75f) * (2.0f * pi / 3.0f));
    case Family::back: return (backOvershoot + 1.0f) * u * u * u - backOvershoot * u * u;
    case Family::bounce: return 1.0f - OutBounce(1.0f - u);
  }
  return u;
}

float Out(Family family, float u) { return 1.0f - In(family, 1.0f - u); }

// Elastic and back use a wider swing in their in-out forms than two halves of "in" would give.
float InOutElastic(float u) {
  constexpr float c = 2.0f * pi / 4.5f;
  const float s = std::sin((20.0f * u - 11.125f) * c);
  if (u < 0.5f) return -std::exp2(20.0f * u - 10.0f) * s / 2.0f;
  return std::exp2(-20.0f * u + 10.0f) * s / 2.0f + 1.0f;
}

float InOutBack(float u) {
  constexpr float c = backOvershoot * 1.525f;
  if (u < 0.5f) return (2.0f * u) * (2.0f * u) * ((c + 1.0f) * 2.0f * u - c) / 2.0f;
  const float v = 2.0f * u - 2.0f;
  return (v * v * ((c + 1.0f) * v + c) + 2.0f) / 2.0f;
}

float InOut(Family family, float u) {
  if (family == Family::elastic) return InOutElastic(u);
  if (family == Family::back) return InOutBack(u);
  if (u < 0.5f) return In(family, 2.0f * u) / 2.0f;
  return 1.0f - In(family, 2.0f - 2.0f * u) / 2.0f;
}

float Punch(float u) { return std::exp2(-10.0f * u) * std::sin(2.0f * pi * u / 0.3f); }

constexpr std::array<const char*, Easing::kindCount> names = {
    "linear",
    "inSine", "outSine", "inOutSine",
    "inQuad", "outQuad", "inOutQuad",
    "inCubic", "outCubic", "inOutCubic",
    "inQuart", "outQuart", "inOutQuart",
    "inQuint", "outQuint", "inOutQuint",
    "inExpo", "outExpo", "inOutExpo",
    "inCirc", "outCirc", "inOutCirc",
    "inElastic", "outElastic", "inOutElastic",
    "inBack", "outBack", "inOutBack",
    "inBounce", "outBounce", "inOutBounce",
    "punch",
};

}  // namespace

namespace Easing {

float Evaluate(Ease ease, float u) {
  // The ends are exact, so a finished tween lands on its end value (or, for punch, its start).
  if (u <= 0.0f) return 0.0f;
  if (u >= 1.0f) return ease == Ease::punch ? 0.0f : 1.0f;
  // An unknown number from a scene file runs as linear rather than reading past the table.
  if (ease == Ease::linear || static_cast<int>(ease) < 0 || static_cast<int>(ease) >= kindCount) return u;
  if (ease == Ease::punch) return Punch(u);
  const int index = static_cast<int>(ease) - 1;
  const auto family = static_cast<Family>(index / 3);
  switch (index % 3) {
    case 0: return In(family, u);
    case 1: return Out(family, u);
    default: return InOut(family, u);
  }
}

const char* Name(Ease ease) {
  const int index = static_cast<int>(ease);
  return index >= 0 && index < kindCount ? names[static_cast<size_t>(index)] : "unknown";
}

std::optional<Ease> FromName(std::string_view name) {
  for (int i = 0; i < kindCount; ++i)
    if (name == names[static_cast<size_t>(i)]) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace Easing
