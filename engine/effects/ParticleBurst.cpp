/*
 * Throws particles out of a node and moves them until their lifetime runs out. Play, PlayAt and
 * OnEnable all lead to Emit, which appends to one shared list. Update then ages, moves and prunes
 * that list, while SizeOf and ColorOf work out a particle's look from its age over its lifetime.
 */
#include "engine/effects/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

PEL_REGISTER_COMPONENT(ParticleBurst);

void ParticleBurst::Play() { Emit(count); }

void ParticleBurst::PlayAt(const glm::vec3& world) {
  node->SetPosition(world);
  Play();
}

void ParticleBurst::Emit(int amount) {
  if (!IsActiveAndEnabled()) return;
  const glm::vec3 origin = node->Position();
  for (int i = 0; i < amount; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = LaunchDirection() * speed * (1.0f - speedVariation * Random::Value());
    // The 0.01 floor keeps age / lifetime defined in SizeOf and ColorOf, even when `lifetime` is 0
    // or the variation takes all of it.
    p.lifetime = std::max(0.01f, lifetime * (1.0f - lifetimeVariation * Random::Value()));
    p.sizeFactor = Random::Range(0.7f, 1.0f);
    particles.list.push_back(p);
  }
}

void ParticleBurst::Stop() { particles.list.clear(); }

// Uniform over the cap of directions within `spreadAngle` of the node's up axis.
glm::vec3 ParticleBurst::LaunchDirection() const {
  const float spread = glm::radians(Mathf::Clamp(spreadAngle, 0.0f, 180.0f));
  // The area of a cap grows with 1 - cos, so the cosine is drawn evenly; drawing the angle evenly
  // would crowd the axis. At 60 degrees the cosine lies between 1 and 0.5.
  const float cosTheta = Mathf::LerpUnclamped(1.0f, std::cos(spread), Random::Value());
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = Random::Range(0.0f, 2.0f * Mathf::pi);
  const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  return glm::normalize(node->Rotation() * local);
}

void ParticleBurst::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleBurst::Update() {
  const float dt = Time::deltaTime;
  if (particles.list.empty() || dt <= 0.0f) return;
  for (Particle& p : particles.list) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Pruning after the move means no particle left in the list has reached its full lifetime.
  std::erase_if(particles.list, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleBurst::SizeOf(const Particle& p) const {
  return Mathf::Lerp(startSize, endSize, p.age / p.lifetime) * p.sizeFactor;
}

glm::vec4 ParticleBurst::ColorOf(const Particle& p) const {
  const float t = Mathf::Clamp01(p.age / p.lifetime);
  return startColor + (endColor - startColor) * t;
}
