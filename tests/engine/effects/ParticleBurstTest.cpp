/*
 * Runs a particle burst through real engine frames and checks its launch, ageing, clearing and
 * cloning. The fixture seeds Random and fixes count, lifetime and position before each test, so
 * results are repeatable; Run then steps time in slices of 0.02 seconds. Play fills the particle
 * list at once, and later frames move the particles and let them die.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleBurst.h"

namespace {

class ParticleBurstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::InitState(7);
    node = engine.CreateNode("Burst");
    node->SetLocalPosition({1, 2, 3});
    burst = node->AddComponent<ParticleBurst>();
    burst->count = 20;
    burst->lifetime = 1.0f;
    burst->lifetimeVariation = 0.0f;
  }
  void Run(float seconds) {
    // The small margin keeps rounding in t from adding a frame: 0.5 seconds gives 25 steps.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) engine.Frame(0.02f);
  }
  Engine engine;
  Node* node = nullptr;
  ParticleBurst* burst = nullptr;
};

TEST_F(ParticleBurstTest, PlayThrowsOutCountParticlesFromTheNodeWithinTheSpread) {
  burst->spreadAngle = 30.0f;
  burst->Play();
  ASSERT_EQ(burst->Particles().size(), 20u);
  for (const auto& p : burst->Particles()) {
    EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
    // A direction within 30 degrees of straight up has a y of at least cos 30, about 0.866.
    EXPECT_GE(glm::normalize(p.velocity).y, std::cos(glm::radians(30.0f)) - 1e-4f);
    EXPECT_LE(glm::length(p.velocity), burst->speed + 1e-4f);
  }
  EXPECT_TRUE(burst->IsPlaying());
}

TEST_F(ParticleBurstTest, ParticlesFallShrinkAndFadeThenDie) {
  // No launch speed, so the later drop below the starting height of 2 comes from falling alone.
  burst->speed = 0.0f;
  burst->startSize = 1.0f;
  burst->endSize = 0.0f;
  burst->startColor = {1, 1, 1, 1};
  burst->endColor = {1, 1, 1, 0};
  burst->Play();
  Run(0.5f);
  const auto& p = burst->Particles().at(0);
  EXPECT_LT(p.position.y, 2.0f);
  EXPECT_NEAR(burst->SizeOf(p), 0.5f * p.sizeFactor, 0.03f);
  EXPECT_NEAR(burst->ColorOf(p).a, 0.5f, 0.03f);
  // Together 1.1 seconds, past the lifetime of 1.
  Run(0.6f);
  EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(ParticleBurstTest, PausedTimeFreezesTheParticles) {
  burst->Play();
  engine.Frame(0.02f);
  const auto before = burst->Particles().at(0).position;
  Time::timeScale = 0.0f;
  // Twice the lifetime, so the particles would be gone if unscaled time aged them.
  Run(2.0f);
  Time::timeScale = 1.0f;
  EXPECT_EQ(burst->Particles().size(), 20u);
  EXPECT_EQ(burst->Particles().at(0).position, before);
}

TEST_F(ParticleBurstTest, TheSameSeedThrowsTheSameBurst) {
  burst->Play();
  // A copy, so it outlives Stop and the second Play.
  const auto first = burst->Particles();
  burst->Stop();
  EXPECT_FALSE(burst->IsPlaying());
  Random::InitState(7);
  burst->Play();
  ASSERT_EQ(burst->Particles().size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(burst->Particles()[i].velocity, first[i].velocity);
}

TEST_F(ParticleBurstTest, AnInactiveBurstThrowsNothingAndDisablingClearsIt) {
  burst->Play();
  node->SetActive(false);
  EXPECT_FALSE(burst->IsPlaying());
  burst->Play();
  EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(ParticleBurstTest, PlayOnEnablePlaysEachTimeTheNodeShows) {
  burst->playOnEnable = true;
  node->SetActive(false);
  node->SetActive(true);
  EXPECT_EQ(burst->Particles().size(), 20u);
}

TEST_F(ParticleBurstTest, AClonePlaysItsOwnBurstsOnly) {
  burst->Play();
  Node* copy = Instantiate(node);
  auto* cloned = copy->GetComponent<ParticleBurst>();
  // Settings such as count are copied, but not the particles in flight.
  EXPECT_FALSE(cloned->IsPlaying());
  EXPECT_EQ(cloned->count, 20);
}

TEST_F(ParticleBurstTest, PlayAtMovesTheNodeFirst) {
  burst->PlayAt({5, 0, 5});
  EXPECT_EQ(node->Position(), glm::vec3(5, 0, 5));
  EXPECT_EQ(burst->Particles().at(0).position, glm::vec3(5, 0, 5));
}

}  // namespace
