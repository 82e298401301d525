/*
 * Compares Easing::Evaluate with independent formulas and pins down its behaviour at and beyond
 * the ends. Curves pairs each kind with a double-precision reference, and the first tests walk
 * that table, so a new kind needs an entry there. The remaining tests cover clamping, overshoot,
 * unknown kinds and the mapping between kinds and names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/tween/Easing.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Reference curves in their textbook closed forms, in double precision, written out for
// every kind rather than derived from one another as the engine does.
double BounceOut(double x) {
  // n is d squared, so the first arc reaches 1 at x = 1/d. The offsets make the later arcs meet at
  // 1 as well: at x = 2/d the third gives 0.25 * 0.25 + 0.9375 = 1.
  const double n = 7.5625, d = 2.75;
  if (x < 1 / d) return n * x * x;
  if (x < 2 / d) return n * (x - 1.5 / d) * (x - 1.5 / d) + 0.75;
  if (x < 2.5 / d) return n * (x - 2.25 / d) * (x - 2.25 / d) + 0.9375;
  return n * (x - 2.625 / d) * (x - 2.625 / d) + 0.984375;
}

struct Curve {
  Ease ease;
  std::function<double(double)> reference;
};

// c3 = c1 + 1 makes inBack end at c3 - c1 = 1. c4 gives the one-sided elastic kinds a period of 3
// / 10 = 0.3 in x, and c5 gives inOutElastic 4.5 / 20 = 0.225.
const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1, c4 = 2 * pi / 3, c5 = 2 * pi / 4.5;

const std::vector<Curve>& Curves() {
  // Built on the first call and then shared. Entries carry their own kind, so their order is free.
  static const std::vector<Curve> curves = {
      {Ease::linear, [](double x) { return x; }},
      {Ease::inSine, [](double x) { return 1 - std::cos(x * pi / 2); }},
      {Ease::outSine, [](double x) { return std::sin(x * pi / 2); }},
      {Ease::inOutSine, [](double x) { return -(std::cos(pi * x) - 1) / 2; }},
      {Ease::inQuad, [](double x) { return x * x; }},
      {Ease::outQuad, [](double x) { return 1 - (1 - x) * (1 - x); }},
      {Ease::inOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
      {Ease::inCubic, [](double x) { return std::pow(x, 3); }},
      {Ease::outCubic, [](double x) { return 1 - std::pow(1 - x, 3); }},
      {Ease::inOutCubic, [](double x) { return x < 0.5 ? 4 * std::pow(x, 3) : 1 - std::pow(-2 * x + 2, 3) / 2; }},
      {Ease::inQuart, [](double x) { return std::pow(x, 4); }},
      {Ease::outQuart, [](double x) { return 1 - std::pow(1 - x, 4); }},
      {Ease::inOutQuart, [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - std::pow(-2 * x + 2, 4) / 2; }},
      {Ease::inQuint, [](double x) { return std::pow(x, 5); }},
      {Ease::outQuint, [](double x) { return 1 - std::pow(1 - x, 5); }},
      {Ease::inOutQuint, [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 - std::pow(-2 * x + 2, 5) / 2; }},
      {Ease::inExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * x - 10); }},
      {Ease::outExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
      {Ease::inOutExpo,
       [](double x) {
         // The powers never reach the ends by themselves: at x = 0 the formula gives 2^-10 / 2,
         // about 0.0005, far more than the tolerance of 2e-5.
         if (x == 0 || x == 1) return x;
         return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
       }},
      {Ease::inCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
      {Ease::outCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
      {Ease::inOutCirc,
       [](double x) {
         // The split at 0.5 also keeps both square roots on arguments from 0 to 1.
         return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2 : (std::sqrt(1 - std::pow(-2 * x + 2, 2)) + 1) / 2;
       }},
      {Ease::inElastic,
       [](double x) {
         if (x == 0 || x == 1) return x;
         return -std::pow(2, 10 * x - 10) * std::sin((x * 10 - 10.75) * c4);
       }},
      {Ease::outElastic,
       [](double x) {
         // At x = 1 the formula would give 1 + 2^-10 * sin(30°), about 1.0005, so the end is
         // returned directly.
         if (x == 0 || x == 1) return x;
         return std::pow(2, -10 * x) * std::sin((x * 10 - 0.75) * c4) + 1;
       }},
      {Ease::inOutElastic,
       [](double x) {
         if (x == 0 || x == 1) return x;
         // The halves meet at x = 0.5, where the sine's angle is -90° and the second branch gives
         // -1 / 2 + 1 = 0.5.
         return x < 0.5 ? -(std::pow(2, 20 * x - 10) * std::sin((20 * x - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * x + 10) * std::sin((20 * x - 11.125) * c5)) / 2 + 1;
       }},
      {Ease::inBack, [](double x) { return c3 * x * x * x - c1 * x * x; }},
      {Ease::outBack, [](double x) { return 1 + c3 * std::pow(x - 1, 3) + c1 * std::pow(x - 1, 2); }},
      {Ease::inOutBack,
       [](double x) {
         // At x = 0.5 both branches give 0.5, whatever c2 is.
         return x < 0.5 ? (std::pow(2 * x, 2) * ((c2 + 1) * 2 * x - c2)) / 2
                        : (std::pow(2 * x - 2, 2) * ((c2 + 1) * (x * 2 - 2) + c2) + 2) / 2;
       }},
      {Ease::inBounce, [](double x) { return 1 - BounceOut(1 - x); }},
      {Ease::outBounce, [](double x) { return BounceOut(x); }},
      {Ease::inOutBounce, [](double x) { return x < 0.5 ? (1 - BounceOut(1 - 2 * x)) / 2 : (1 + BounceOut(2 * x - 1)) / 2; }},
      // The decaying swing, exactly at rest on both ends.
      {Ease::punch,
       [](double x) { return x == 0 || x == 1 ? 0 : std::pow(2, -10 * x) * std::sin(2 * pi * x / 0.3); }},
  };
  return curves;
}

TEST(Easing, EveryKindFollowsItsFormulaAtTheSamplePoints) {
  // Catches a kind added to the engine without a curve here, which the loop below would silently
  // pass over.
  ASSERT_EQ(Curves().size(), static_cast<size_t>(Easing::kindCount)) << "a kind without a reference curve";
  for (const Curve& c : Curves())
    for (double u : {0.0, 0.25, 0.5, 0.75, 1.0})
      EXPECT_NEAR(Easing::Evaluate(c.ease, static_cast<float>(u)), c.reference(u), 2e-5)
          << Easing::Name(c.ease) << " at " << u;
}

TEST(Easing, EndsAreExactSoAFinishedTweenLandsOnItsValue) {
  for (const Curve& c : Curves()) {
    EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f) << Easing::Name(c.ease);
    // Exact comparison, with no tolerance. Punch is the exception that ends where it began, at 0.
    EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), c.ease == Ease::punch ? 0.0f : 1.0f) << Easing::Name(c.ease);
  }
}

TEST(Easing, SharesOutsideTheTweenAreClampedToItsEnds) {
  EXPECT_EQ(Easing::Evaluate(Ease::outBack, -0.5f), 0.0f);
  // Without clamping, the outBack formula would give about 1.76 here.
  EXPECT_EQ(Easing::Evaluate(Ease::outBack, 1.5f), 1.0f);
  EXPECT_EQ(Easing::Evaluate(Ease::punch, 2.0f), 0.0f);
}

TEST(Easing, PunchSwingsPastTheGivenValueAndBackBelowTheStart) {
  // 2^(-10u) sin(2πu / 0.3): peaks above 0.5 early, dips below 0 after the first half swing.
  float highest = 0.0f, lowest = 0.0f;
  // Both ends are skipped because they are 0, the value the extremes start from.
  for (int i = 1; i < 100; ++i) {
    const float e = Easing::Evaluate(Ease::punch, i / 100.0f);
    highest = std::max(highest, e);
    lowest = std::min(lowest, e);
  }
  EXPECT_NEAR(Easing::Evaluate(Ease::punch, 0.075f), std::pow(2.0, -0.75), 1e-5) << "where the sine first peaks, u = 0.3 / 4";
  // The decay pulls the highest point slightly before the sine's peak, so the samples reach a
  // little above the 0.5946 found there.
  EXPECT_GT(highest, 0.59f);
  EXPECT_LT(lowest, -0.2f);
}

TEST(Easing, OvershootingKindsLeaveTheUnitRangeOnTheExpectedSide) {
  EXPECT_LT(Easing::Evaluate(Ease::inBack, 0.25f), 0.0f);
  EXPECT_GT(Easing::Evaluate(Ease::outBack, 0.75f), 1.0f);
  // Half the swing is left at 0.1 and the sine is at 30°, so the value is 0.5 * 0.5 + 1 = 1.25.
  EXPECT_GT(Easing::Evaluate(Ease::outElastic, 0.1f), 1.0f);
}

TEST(Easing, UnknownKindFromAFileRunsLinear) {
  // One value above the known kinds and one below, so both sides of the range check are covered.
  EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(99), 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(-1), 0.3f), 0.3f);
}

TEST(Easing, NamesRoundTrip) {
  // Relies on the kinds being numbered from 0 to kindCount - 1 without gaps.
  for (int i = 0; i < Easing::kindCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    EXPECT_EQ(Easing::FromName(Easing::Name(ease)), ease);
  }
  EXPECT_STREQ(Easing::Name(Ease::outBack), "outBack");
  // A name that matches no kind yields an empty optional, so callers can tell it from linear.
  EXPECT_FALSE(Easing::FromName("backOut").has_value());
}

}  // namespace
