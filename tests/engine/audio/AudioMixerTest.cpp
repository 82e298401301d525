/*
 * Checks the numbers that come out of the audio mixer. Most tests start voices on a bare
 * AudioMixer, mix a counted number of frames and read single samples, whose expected values follow
 * from the ramp clip. One compares mixing with advancing silently, and the last goes through
 * Engine, AudioSource and AudioSystem to see a source's settings arrive at its voice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace {

// A ramp: sample i is i / 1000, so resampling can be read off directly.
std::shared_ptr<const AudioClip> Ramp(int samples = 1000) {
  // With the default length the last sample is 0.999, and a voice at pitch 1 and volume 1 gives i
  // / 1000 at frame i.
  std::vector<float> pcm(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) pcm[static_cast<size_t>(i)] = static_cast<float>(i) / 1000.0f;
  return std::make_shared<const AudioClip>("ramp", pcm);
}

// The buffer holds frames * channels interleaved samples. It starts at 9, far above the mixer's
// output, so a sample that Mix left unwritten would show.
std::vector<float> MixFrames(AudioMixer& mixer, int frames, int channels = 1) {
  std::vector<float> out(static_cast<size_t>(frames * channels), 9.0f);
  mixer.Mix(out.data(), frames, channels);
  return out;
}

TEST(AudioMixer, VolumeAndListenerVolumeScaleTheMix) {
  struct Case {
    float volume, listener, expected;
  };
  // Frame 500 of the ramp is 0.5, so each expected value is 0.5 * volume * listener.
  for (const Case c : {Case{1, 1, 0.5f}, Case{0.5f, 1, 0.25f}, Case{1, 0.5f, 0.25f}, Case{0.8f, 0, 0}}) {
    AudioMixer mixer;
    mixer.SetListenerVolume(c.listener);
    mixer.Start({Ramp(), c.volume});
    const auto out = MixFrames(mixer, 501);
    EXPECT_NEAR(out[500], c.expected, 1e-6f) << c.volume << " × " << c.listener;
  }
}

TEST(AudioMixer, PitchResamplesWithLinearInterpolation) {
  struct Case {
    float pitch;
    int frame;
    float expected;
    int framesToEnd;  // 1000 samples at this pitch
  };
  // At pitch 0.5 frame 11 lies at sample 5.5, halfway between 0.005 and 0.006, hence 0.0055. The
  // clip lasts 1000 / pitch frames.
  for (const Case c : {Case{1, 10, 0.010f, 1000}, Case{2, 10, 0.020f, 500}, Case{0.5f, 11, 0.0055f, 2000}}) {
    AudioMixer mixer;
    const auto id = mixer.Start({Ramp(), 1, c.pitch});
    // Stops one frame short of the end, so the voice must still sound here and be gone after one
    // more frame.
    const auto out = MixFrames(mixer, c.framesToEnd - 1);
    EXPECT_NEAR(out[static_cast<size_t>(c.frame)], c.expected, 1e-6f) << "pitch " << c.pitch;
    EXPECT_TRUE(mixer.IsSounding(id));
    MixFrames(mixer, 1);
    EXPECT_FALSE(mixer.IsSounding(id)) << "pitch " << c.pitch << " ends after " << c.framesToEnd << " frames";
  }
}

// Advancing without output (headless, or a silent voice) moves voices on in one step per call;
// they must end and wrap where mixing them frame by frame does.
TEST(AudioMixer, MovingOnWithoutOutputEndsAndWrapsWhereMixingDoes) {
  struct Case {
    float pitch, volume;
    bool loop;
    int chunk;
  };
  // The chunks meet the end in different ways: 1000 at pitch 1 lands on it exactly, 333 at pitch 2
  // goes from 666 to 1332 and jumps over it, and 1999 at pitch 0.5 stops at 999.5, just before it.
  for (const Case c : {Case{1, 1, false, 7}, Case{2, 1, false, 333}, Case{0.5f, 1, false, 1999}, Case{1.3f, 1, true, 61},
                       Case{0.7f, 0, true, 735}, Case{1, 0, false, 1000}, Case{1, 1, false, 100}, Case{2, 1, false, 250}}) {
    AudioMixer mixed, advanced;
    const auto a = mixed.Start({Ramp(), c.volume, c.pitch, c.loop});
    const auto b = advanced.Start({Ramp(), c.volume, c.pitch, c.loop});
    for (int frames = 0; frames < 5000; frames += c.chunk) {
      MixFrames(mixed, c.chunk);
      advanced.Advance(c.chunk);
      ASSERT_EQ(mixed.IsSounding(a), advanced.IsSounding(b)) << "pitch " << c.pitch << " after " << frames + c.chunk;
      // Positions are compared only while the voice lives.
      if (mixed.IsSounding(a)) {
        EXPECT_NEAR(mixed.Position(a), advanced.Position(b), 1e-6) << "pitch " << c.pitch << " after " << frames + c.chunk;
      }
    }
    // Even the slowest of these, pitch 0.5, covers 2500 samples in 5000 frames, more than the
    // clip's 1000.
    EXPECT_EQ(mixed.IsSounding(a), c.loop) << "a voice that does not loop has ended by now";
  }
}

TEST(AudioMixer, VoicesAddUpAndSpreadOverChannels) {
  AudioMixer mixer;
  mixer.Start({Ramp(), 1});
  mixer.Start({Ramp(), 0.5f});
  auto out = MixFrames(mixer, 401, 2);
  // Index 800 is frame 400 on the first of two channels: 0.4 + 0.5 * 0.4 = 0.6.
  EXPECT_NEAR(out[800], 0.6f, 1e-6f);
  EXPECT_FLOAT_EQ(out[800], out[801]) << "the mono mix on both channels";
}

// Up to the knee the mix is exact; above it, louder stays louder but never reaches full scale.
TEST(AudioMixer, LoudMixesBendBelowFullScaleInsteadOfClipping) {
  float previous = 0.0f;
  // Three voices add up to 0.72 and must come out exact; four would be 0.96 and forty 9.6, so
  // those have to be bent. The counts must rise, since each level is checked against the one
  // before.
  for (int voices : {1, 3, 4, 5, 40}) {
    AudioMixer mixer;
    for (int i = 0; i < voices; ++i) mixer.Start({Ramp(), 0.3f});
    const float level = MixFrames(mixer, 801)[800];  // each voice at 0.24
    if (voices <= 3) {
      EXPECT_NEAR(level, 0.24f * static_cast<float>(voices), 1e-6f);
    }
    EXPECT_GT(level, previous) << voices << " voices";
    EXPECT_LE(level, AudioMixer::loudest) << voices << " voices";
    previous = level;
  }
}

TEST(AudioMixer, ADelayedVoiceIsSilentUntilItsStartAndALoopWraps) {
  AudioMixer mixer;
  // The last two values are the start position and the delay in seconds, here 50 frames. Frame 60
  // is then sample 10, and frame 259 is 209 samples in, which wraps in the 100-sample clip to
  // sample 9.
  mixer.Start({Ramp(100), 1, 1, true, 0.0, 50.0 / 44100.0});
  const auto out = MixFrames(mixer, 260);
  EXPECT_FLOAT_EQ(out[49], 0.0f);
  EXPECT_NEAR(out[60], 0.010f, 1e-6f);
  EXPECT_NEAR(out[259], 0.009f, 1e-6f) << "the second pass of the loop";
  EXPECT_EQ(mixer.VoiceCount(), 1);
}

TEST(AudioMixer, SourcesSettingsReachTheirVoiceByTheEndOfTheFrame) {
  Engine engine;
  AudioClip::Add(Ramp());
  AudioSource* s = engine.CreateNode("Speaker")->AddComponent<AudioSource>();
  s->clip = "ramp";
  s->Play();
  AudioMixer& mixer = AudioSystem::Get()->Mixer();
  mixer.SetDeviceDriven(true);  // as the window build does: only Mix moves the voices
  // Set after Play on purpose of the check: the voice already exists, and the frame below has to
  // bring it both volumes.
  s->volume = 0.5f;
  AudioListener::volume = 0.5f;
  engine.Frame(1.0f / 60.0f);
  const auto out = MixFrames(mixer, 201);
  // Sample 200 is 0.2, times 0.5 and 0.5 gives 0.05. Had the frame moved the voice as well, by
  // 44100 / 60 = 735 samples, a later part of the ramp would be read.
  EXPECT_NEAR(out[200], 0.05f, 1e-6f);
}

}  // namespace
