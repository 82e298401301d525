/*
 * Starts plays through an AudioObject and checks the records that AudioSystem keeps in its play
 * log. The fixture resets the static game and audio state first, because it outlives a test, then
 * builds one node carrying both the source and the object. A test sets the source or the object
 * up, starts plays, and compares the logged clip, pitch and volume in the order of the calls.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/services/AudioManager.h"
#include "game/services/AudioObject.h"
#include "game/state/GameMaster.h"

namespace {

class Audio : public ::testing::Test {
 protected:
  Audio() {
    GameMaster::ResetStatics();
    AudioManager::ResetStatics();
    Node* n = engine.CreateNode("Punch");
    source = n->AddComponent<AudioSource>();
    source->clip = "punch";
    source->volume = 0.8f;
    sound = n->AddComponent<AudioObject>();
  }
  const std::deque<AudioPlayRecord>& Log() { return AudioSystem::Get()->PlayLog(); }

  Engine engine;
  AudioSource* source = nullptr;
  AudioObject* sound = nullptr;
};

TEST_F(Audio, WithSoundOffNothingIsHeardThoughObjectsPlay) {
  GameMaster::sfx = false;
  engine.CreateNode("Audio")->AddComponent<AudioManager>();
  sound->startOnPlay = true;
  engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(Log().size(), 1u);
  // The play is still logged and its heard volume is 0: switching sound off mutes a play and does
  // not suppress it.
  EXPECT_EQ(Log()[0].HeardVolume(), 0.0f);
  GameMaster::sfx = true;
  AudioManager::_Instance->SetAudioVolume();
  EXPECT_EQ(AudioListener::volume, 1.0f);
}

// Each play draws its clip and pitch from the seeded service: replaying the seed replays them.
TEST_F(Audio, EveryPunchRestartsWithItsOwnPitchAndClip) {
  sound->clips = {"punch", "pop", "click"};
  Random::InitState(11);
  sound->StartPlayWithPitch();
  sound->StartPlayWithPitch();
  // Drawing again from the same seed has to follow the object's own order, pitch first and clip
  // index second. A swapped or additional draw on either side makes the comparison fail.
  Random::InitState(11);
  for (size_t i = 0; i < 2; ++i) {
    const float pitch = Random::Range(AudioObject::minPitch, AudioObject::maxPitch);
    const std::string clip = sound->clips[static_cast<size_t>(Random::Range(0, 3))];
    ASSERT_GT(Log().size(), i);
    EXPECT_FLOAT_EQ(Log()[i].pitch, pitch);
    EXPECT_GE(pitch, 0.9f);
    EXPECT_LE(pitch, 1.2f);
    EXPECT_EQ(Log()[i].clip, clip);
  }
}

TEST_F(Audio, PlayOnceWhileStillPlayingChangesNothing) {
  sound->StartPlayOnce(false);
  // A marker set by hand: the second call must neither log a play nor overwrite this pitch.
  source->pitch = 1.1f;
  sound->StartPlayOnce(true);
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_EQ(source->pitch, 1.1f);
}

TEST_F(Audio, AVolumeForOnePlayDoesNotStickAndAPitchDoes) {
  sound->StartPlayWithPitch(1.15f);
  sound->StartPlayWithVolume(0.5f);
  sound->StartPlay();
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_FLOAT_EQ(Log()[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(Log()[2].volume, 0.8f);
  EXPECT_FLOAT_EQ(Log()[2].pitch, 1.15f);
}

TEST_F(Audio, WithoutAlternativesTheSourceKeepsItsClip) {
  sound->StartPlay();
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].clip, "punch");
}

}  // namespace
