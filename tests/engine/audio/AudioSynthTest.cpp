#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"

namespace {

TEST(AudioSynth, ASoundIsRegisteredOnceAndMadeTheFirstTimeItIsAskedFor) {
  int made = 0;
  ASSERT_TRUE(AudioSynth::Register("test_beep", [&made] {
    ++made;
    return AudioSynth::Render({.seconds = 0.05, .partials = {{1000, 1000, 1.0, 0.01}}});
  }));
  EXPECT_FALSE(AudioSynth::Register("test_beep", [] { return std::vector<float>(10, 0.5f); }));
  EXPECT_EQ(made, 0) << "nothing is made before it is asked for";
  auto first = AudioClip::Find("test_beep");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Samples().size(), 2205u) << "the first registration stays";
  EXPECT_EQ(AudioClip::Find("test_beep"), first);
  EXPECT_EQ(made, 1) << "made once and kept";
  EXPECT_FALSE(AudioClip::Find("test_no_such_sound"));
  EXPECT_FALSE(AudioSynth::Register("test_empty", nullptr));
}

// A partial still ringing at the end of a loop comes back in at its start; a one-shot ends on
// silence. Two renders of one recipe are the same samples.
TEST(AudioSynth, LoopsWrapWhatRingsPastTheEndAndOneShotsFadeOut) {
  AudioSynth::Recipe recipe{.seconds = 0.1, .partials = {{500, 500, 1.0, 0.05, 0.09}}, .peak = 0.5};
  const std::vector<float> once = AudioSynth::Render(recipe);
  recipe.loop = true;
  const std::vector<float> looped = AudioSynth::Render(recipe);
  ASSERT_EQ(once.size(), 4410u);
  EXPECT_EQ(once[100], 0.0f);
  EXPECT_GT(std::abs(looped[100]), 0.01f);
  EXPECT_LT(std::abs(once.back()), 1e-3f);
  float peak = 0.0f;
  for (float v : looped) peak = std::max(peak, std::abs(v));
  EXPECT_NEAR(peak, 0.5f, 1e-6f);
  EXPECT_EQ(AudioSynth::Render(recipe), looped);
}

}  // namespace
