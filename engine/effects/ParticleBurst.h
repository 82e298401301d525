#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// A short burst of small particles (sparks, coins, puffs) thrown out from the node.
// The particles live here, in world space, and move with scaled time, so pausing freezes
// them and headless runs simulate exactly what the window build draws.
class ParticleBurst : public Component {
  PEL_COMPONENT(ParticleBurst, Component)
  struct Particle {
    glm::vec3 position{0.0f};  // world space
    glm::vec3 velocity{0.0f};  // units per second
    float age = 0.0f;          // seconds of scaled time
    float lifetime = 1.0f;
    float sizeFactor = 1.0f;   // random spread of the size
  };

  int count = 12;                 // particles per Play()
  float lifetime = 0.6f;          // seconds of scaled time
  float lifetimeVariation = 0.3f; // share of `lifetime` taken off at random
  float speed = 5.0f;             // launch speed, units per second
  float speedVariation = 0.5f;    // share of `speed` taken off at random
  float spreadAngle = 60.0f;      // degrees between the node's up axis and the widest launch
  float gravity = 12.0f;          // units per second squared, downward
  float startSize = 0.3f;         // world units
  float endSize = 0.0f;
  glm::vec4 startColor{1.0f, 0.9f, 0.3f, 1.0f};
  glm::vec4 endColor{1.0f, 0.9f, 0.3f, 0.0f};
  std::string mesh = "sphere";    // the primitive each particle is drawn with
  bool playOnEnable = false;

  void Play();                          // throws out `count` particles from the node
  void PlayAt(const glm::vec3& world);  // moves the node there first
  void Emit(int amount);                // throws out `amount` particles from the node
  void Stop();                          // removes every living particle
  bool IsPlaying() const { return !particles.list.empty(); }
  const std::vector<Particle>& Particles() const { return particles.list; }
  float SizeOf(const Particle& p) const;
  glm::vec4 ColorOf(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override { particles.list.clear(); }
  void Update() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("count", count);
    v.Field("lifetime", lifetime);
    v.Field("lifetimeVariation", lifetimeVariation);
    v.Field("speed", speed);
    v.Field("speedVariation", speedVariation);
    v.Field("spreadAngle", spreadAngle);
    v.Field("gravity", gravity);
    v.Field("startSize", startSize);
    v.Field("endSize", endSize);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("mesh", mesh);
    v.Field("playOnEnable", playOnEnable);
  }
  void ReflectMethods(MethodVisitor& v) override {
    v.Method("Play", this, &ParticleBurst::Play);
    v.Method("Stop", this, &ParticleBurst::Stop);
  }

 private:
  glm::vec3 LaunchDirection() const;

  // A clone starts with no particles of its own.
  struct Living {
    std::vector<Particle> list;
    Living() = default;
    Living(const Living&) {}
    Living& operator=(const Living&) { return *this; }
  };
  Living particles;
};
