/*
 * Checks how an AudioSource behaves over time: playing, pausing, delaying, looping and falling
 * silent. The fixture registers clips of known length and owns an engine; the tests start sounds
 * on a source, step the engine in frames of 1/60 s and then look at the source, the play log or
 * the mixer's voice count. Listener volume, time scale and the random state are static, so tests
 * that change them affect more than their own source.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

// Clips of the lengths the cases count on: 0.2 s, 0.4 s and two short ones.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so it exists when the clips are added. A
  // length is turned into samples at 44100 a second: 0.2 s gives 8820.
  AudioSourceTest() {
    for (auto [name, seconds] : {std::pair{"test_short", 0.2}, {"test_long", 0.4}, {"test_blip", 0.1}, {"test_tick", 0.03}})
      AudioClip::Add(std::make_shared<const AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.25f)));
  }
  // The node's name matters: the play log and the warnings name the source as "Speaker".
  AudioSource* MakeSource(const std::string& clip) {
    AudioSource* s = engine.CreateNode("Speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }
  const std::deque<AudioPlayRecord>& Log() { return AudioSystem::Get()->PlayLog(); }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one; 0.1 s makes 6 frames.
  void RunSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Frame(1.0f / 60.0f);
  }

  Engine engine;
};

TEST_F(AudioSourceTest, EveryStartIsLoggedWithVolumePitchListenerVolumeAndTime) {
  AudioSource* s = MakeSource("test_short");
  // One long frame puts the clock at 0.5, the time the log must show for the start.
  engine.Frame(0.5f);
  s->volume = 0.7f;
  s->pitch = 1.1f;
  AudioListener::volume = 0.0f;  // sound switched off: played, but not heard
  s->Play();
  s->PlayOneShot("test_long", 0.5f);
  ASSERT_EQ(Log().size(), 2u);
  const AudioPlayRecord& punch = Log()[0];
  EXPECT_EQ(punch.clip, "test_short");
  EXPECT_EQ(punch.source, "Speaker");
  EXPECT_FLOAT_EQ(punch.volume, 0.7f);
  EXPECT_FLOAT_EQ(punch.pitch, 1.1f);
  EXPECT_FLOAT_EQ(punch.time, 0.5f);
  // The source's 0.7 times the listener's 0; the record still keeps the 0.7 by itself.
  EXPECT_FLOAT_EQ(punch.HeardVolume(), 0.0f);
  EXPECT_FALSE(punch.oneShot);
  const AudioPlayRecord& coin = Log()[1];
  EXPECT_EQ(coin.clip, "test_long");
  // A one-shot's own scale multiplies the source's volume: 0.7 * 0.5.
  EXPECT_FLOAT_EQ(coin.volume, 0.35f);
  EXPECT_TRUE(coin.oneShot);
}

TEST_F(AudioSourceTest, ASoundPlaysForItsLengthUnlessItLoopsOrIsStopped) {
  AudioSource* s = MakeSource("test_short");  // 0.2 s
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  Time::timeScale = 0.0f;  // a paused game still hears its sounds end
  RunSeconds(0.1f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->GetTime(), 0.1f, 0.001f);
  // 0.25 s in all, past the clip's 0.2 s.
  RunSeconds(0.15f);
  EXPECT_FALSE(s->IsPlaying());
  Time::timeScale = 1.0f;

  s->loop = true;
  s->pitch = 2.0f;
  s->Play();
  // At pitch 2 this second covers 2 s of sound, ten passes through the clip.
  RunSeconds(1.0f);
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  // Stopping removes the voice from the mixer, it does not merely mute it.
  EXPECT_EQ(AudioSystem::Get()->Mixer().VoiceCount(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
  AudioSource* s = MakeSource("test_long");
  s->Play();
  RunSeconds(0.1f);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  // Longer than the 0.3 s left in the clip, so a pause that let the voice run on would be noticed.
  RunSeconds(1.0f);
  EXPECT_NEAR(s->GetTime(), 0.1f, 0.001f);
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  RunSeconds(0.1f);
  EXPECT_NEAR(s->GetTime(), 0.2f, 0.001f);
}

TEST_F(AudioSourceTest, AStartPositionAndADelayShiftWhereAndWhenItSounds) {
  AudioSource* s = MakeSource("test_long");  // 0.4 s
  s->SetTime(0.3f);
  // The logged time is when the sound begins, not when Play was called: the clock is at 0 and
  // 22050 samples are 0.5 s.
  s->Play(44100 / 2);  // half a second of delay, in samples
  const AudioPlayRecord& r = Log().back();
  EXPECT_FLOAT_EQ(r.startPosition, 0.3f);
  EXPECT_FLOAT_EQ(r.time, 0.5f);
  RunSeconds(0.5f);
  EXPECT_TRUE(s->IsPlaying()) << "waiting out the delay counts as playing";
  // The delay has just run out, so the place is still the start position.
  EXPECT_NEAR(s->GetTime(), 0.3f, 0.001f);
  // Only 0.4 - 0.3 = 0.1 s of the clip remains, and 0.15 s goes past it.
  RunSeconds(0.15f);
  EXPECT_FALSE(s->IsPlaying()) << "0.1 s were left after the start position";
  s->PlayDelayed(0.25f);
  EXPECT_FLOAT_EQ(Log().back().startPosition, 0.0f) << "a start position is used once";
  EXPECT_NEAR(Log().back().time, Time::unscaledTime + 0.25f, 1e-5f);
}

TEST_F(AudioSourceTest, AnUnknownClipIsReportedAndNothingPlays) {
  // Must exist before the calls whose messages it is to catch.
  LogCapture capture;
  AudioSource* s = MakeSource("trumpet");
  s->Play();
  s->PlayOneShot("harp");
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(capture.Contains("AudioSource on 'Speaker': no audio clip named 'trumpet'"));
  EXPECT_TRUE(capture.Contains("no audio clip named 'harp'"));
}

TEST_F(AudioSourceTest, PickClipDrawsFromTheAlternativesThroughTheSeededRandom) {
  AudioSource* s = MakeSource("test_short");
  s->clips = {"test_blip", "test_tick", "test_long"};
  // Collects 30 picks in order, so comparing two draws compares the sequence and not just the set
  // of names.
  auto draw = [&] {
    std::vector<std::string> picks;
    for (int i = 0; i < 30; ++i) {
      s->PickClip();
      picks.push_back(s->clip);
    }
    return picks;
  };
  Random::InitState(7);
  const auto first = draw();
  // Back to the same seed, without which the second draw would go on from where the first one
  // ended.
  Random::InitState(7);
  EXPECT_EQ(draw(), first);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"test_blip", "test_tick", "test_long"}));
  s->clips.clear();
  s->PickClip();
  // The clip is the last pick of the second draw, which equals that of the first because the
  // sequences are the same.
  EXPECT_EQ(s->clip, first.back()) << "no alternatives: the clip stays";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingASourceSilencesIt) {
  AudioSource* a = MakeSource("test_long");
  AudioSource* b = MakeSource("test_long");
  a->Play();
  b->Play();
  b->PlayOneShot("test_blip");
  // Disabling has to work at once, before any frame; the destroyed node is given one frame before
  // the voices are counted. Source b has two of them, its clip and the one-shot.
  a->SetEnabled(false);
  EXPECT_FALSE(a->IsPlaying());
  Destroy(b->node);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(AudioSystem::Get()->Mixer().VoiceCount(), 0);
}

TEST_F(AudioSourceTest, ANewEngineStartsAtFullListenerVolume) {
  AudioListener::volume = 0.0f;
  // Built while the fixture's engine still lives; the volume is one static value, so constructing
  // any engine sets it back.
  Engine next;
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

}  // namespace
