#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "tests/support/SoundMeasure.h"

namespace {

namespace M = SoundMeasure;
constexpr size_t second = 44100;

// Every sound the game registered (engine tests add theirs under "test_").
std::vector<std::string> GameSoundNames() {
  std::vector<std::string> names;
  for (const std::string& name : AudioSynth::Names())
    if (name.rfind("test_", 0) != 0) names.push_back(name);
  return names;
}

// A phone speaker plays little below about 300 Hz: most of every sound must lie above.
TEST(GameSounds, EverySoundIsMostlyAbove300HzAndStaysBelowFullScale) {
  const auto names = GameSoundNames();
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    auto clip = AudioClip::Find(name);
    ASSERT_TRUE(clip) << name;
    const std::vector<float>& s = clip->Samples();
    EXPECT_GE(M::ShareAbove(s, 300), 0.6) << name;
    EXPECT_LE(M::Peak(s), 0.8f + 1e-5f) << name;
    if (name == "meadow") continue;
    EXPECT_LE(clip->Length(), 2.0f) << name;
    EXPECT_LT(std::abs(s.back()), 1e-3f) << name << " ends on silence";
  }
}

// The loop has no seam, no quiet second, and no bar that is another bar again.
TEST(GameSounds, TheMusicLoopIsSteadySeamlessAndVaried) {
  auto clip = AudioClip::Find("meadow");
  ASSERT_TRUE(clip);
  const std::vector<float>& s = clip->Samples();
  ASSERT_GE(clip->Length(), 15.0f);
  float largestStep = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
  const double whole = M::Db(M::Rms(s));
  for (size_t at = 0; at + second <= s.size(); at += second)
    EXPECT_NEAR(M::Db(M::Rms(s, at, at + second)), whole, 6.0) << "second " << at / second;
  const size_t bar = static_cast<size_t>(2.4 * second);
  for (size_t b = 1; b * bar + bar <= s.size(); ++b) {
    double difference = 0.0;
    for (size_t i = 0; i < bar; ++i) difference += std::pow(s[b * bar + i] - s[i], 2.0);
    EXPECT_GT(difference, 0.2 * M::Energy(s, 0, bar)) << "bar " << b << " repeats the first";
  }
}

}  // namespace
