#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "game/player/Autopilot.h"
#include "game/services/AdvertisementManager.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/SoundMeasure.h"

namespace {

namespace M = SoundMeasure;
constexpr size_t rate = 44100;
constexpr size_t framesPerStep = rate / 60;

// The game scene played by the autopilot for a minute, its mix pulled frame by frame as a
// sound device would pull it, so the figures are those of what a player hears.
class HeardMix : public AutopilotSceneFixture {
 protected:
  HeardMix() : AutopilotSceneFixture("heard-mix") {}
  std::vector<float> Play(size_t seconds) {
    AudioMixer& mixer = AudioSystem::Get()->Mixer();
    mixer.SetDeviceDriven(true);
    std::vector<float> mix(seconds * rate);
    for (size_t at = 0; at + framesPerStep <= mix.size(); at += framesPerStep) {
      engine.Frame(1.0f / 60.0f);
      mixer.Mix(mix.data() + at, static_cast<int>(framesPerStep));
    }
    return mix;
  }
  // The music on its own: the looped clip's RMS at the volume it was started with.
  static double MusicLevel() {
    for (const AudioPlayRecord& played : AudioSystem::Get()->PlayLog())
      if (played.loop) return M::Rms(AudioClip::Find(played.clip)->Samples()) * played.HeardVolume();
    return 0.0;
  }
};

double QuietestSecond(const std::vector<float>& mix) {
  double quietest = 0.0;
  for (size_t at = 0; at + rate <= mix.size(); at += rate) quietest = std::min(quietest, M::Db(M::Rms(mix, at, at + rate)));
  return quietest;
}

// The effects' level: the loudest tenths of a second, leaving out the top 1 %.
double EffectsLevel(const std::vector<float>& mix) {
  std::vector<double> tenths;
  for (size_t at = 0; at + rate / 10 <= mix.size(); at += rate / 10) tenths.push_back(M::Rms(mix, at, at + rate / 10));
  std::sort(tenths.begin(), tenths.end());
  return tenths.empty() ? 0.0 : tenths[tenths.size() * 99 / 100];
}

// On a phone speaker (little below 400 Hz) the mix keeps most of its level; the music is
// heard in every second, under the effects; the mix never reaches full scale.
TEST_F(HeardMix, APhoneSpeakerHearsTheMixTheMusicAlwaysAndNothingClips) {
  const std::vector<float> mix = Play(60);
  const double loss = M::Db(M::Rms(mix) / M::Rms(M::HighPass(mix, 400)));
  const double underEffects = M::Db(EffectsLevel(mix) / MusicLevel());
  const float peak = M::Peak(mix);
  const auto bent = std::count_if(mix.begin(), mix.end(), [](float v) { return std::abs(v) > AudioMixer::softClipKnee; });
  std::printf("high-pass at 400 Hz loses %.1f dB; quietest second %.1f dBFS; music %.1f dB under the effects; "
              "peak %.3f, %ld samples above the soft-clip knee\n",
              loss, QuietestSecond(mix), underEffects, peak, static_cast<long>(bent));
  EXPECT_LE(loss, 6.0);
  EXPECT_GE(QuietestSecond(mix), -36.0);
  EXPECT_GE(underEffects, 11.0);
  EXPECT_LE(underEffects, 19.0);
  EXPECT_LT(peak, 1.0f);
  EXPECT_LT(static_cast<double>(bent), 1e-3 * static_cast<double>(mix.size())) << "the mix is too hot";
}

}  // namespace
