#pragma once
#include <optional>
#include <string_view>

// Easing kinds of the tween service. Scene files store an easing kind as its number, so the
// order below is part of the file format: add new kinds at the end only.
enum class Ease {
  linear,
  inSine, outSine, inOutSine,
  inQuad, outQuad, inOutQuad,
  inCubic, outCubic, inOutCubic,
  inQuart, outQuart, inOutQuart,
  inQuint, outQuint, inOutQuint,
  inExpo, outExpo, inOutExpo,
  inCirc, outCirc, inOutCirc,
  inElastic, outElastic, inOutElastic,
  inBack, outBack, inOutBack,
  inBounce, outBounce, inOutBounce,
  punch,  // a decaying swing toward the end value that comes back to rest at the start
};

namespace Easing {

constexpr int kindCount = static_cast<int>(Ease::punch) + 1;

// The eased share for the elapsed share u of a tween: the value is start + (end - start) * result.
// u is clamped to [0, 1]; every kind gives exactly 0 at u = 0 and 1 at u = 1, except punch,
// which gives 0 at both ends. Elastic, back and punch leave [0, 1] in between.
float Evaluate(Ease ease, float u);

const char* Name(Ease ease);                            // "outBack"
std::optional<Ease> FromName(std::string_view name);    // nothing for an unknown name

}  // namespace Easing
