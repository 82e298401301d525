// Cost of one physics step over a field of pickups lying on the ground, with 20 bodies moving
// through it (the player, workers, the dog, the cart). Pickups are either resting dynamic bodies
// (asleep, as after a fall) or, as the game leaves them once landed, static trigger volumes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Counts the trigger callbacks a moving body receives, as the game's collectors would.
class PickupCounter : public Component {
  PEL_COMPONENT(PickupCounter, Component)
  int touches = 0;
  void OnTriggerEnter(Collider&) override { ++touches; }
  void OnTriggerStay(Collider&) override { ++touches; }
  void OnTriggerExit(Collider&) override { ++touches; }
};

constexpr int moverCount = 20;

struct Field {
  Engine engine;
  PhysicsWorld* world = nullptr;
  std::vector<Rigidbody*> movers;
  float halfSide = 0.0f;
};

void AddPickup(Field& f, glm::vec3 at, bool resting) {
  Node* pickup = f.engine.CreateNode("Pickup");
  pickup->tag = "collectible";
  pickup->SetLocalPosition(at);
  auto* box = pickup->AddComponent<BoxCollider>();
  box->SetSize(glm::vec3(0.3f));
  box->SetTrigger(!resting);
  if (resting) pickup->AddComponent<Rigidbody>();
}

void AddMover(Field& f) {
  Node* mover = f.engine.CreateNode("Mover");
  mover->SetLocalPosition({Random::Range(-f.halfSide, f.halfSide), 0.5f, Random::Range(-f.halfSide, f.halfSide)});
  auto* reach = mover->AddComponent<SphereCollider>();
  reach->SetRadius(1.5f);
  reach->SetTrigger(true);
  mover->AddComponent<PickupCounter>();
  auto* body = mover->AddComponent<Rigidbody>();
  body->isKinematic = true;
  const float heading = Random::Range(0.0f, 6.2831853f);
  body->velocity = glm::vec3(std::cos(heading), 0.0f, std::sin(heading)) * 4.0f;
  f.movers.push_back(body);
}

// Pickups one unit apart on a square, so the density and so each mover's work stay the same
// whatever the count.
void Build(Field& f, int pickups, bool resting) {
  Random::InitState(11);
  f.world = f.engine.GetSystem<PhysicsWorld>();
  const int side = static_cast<int>(std::ceil(std::sqrt(float(pickups))));
  f.halfSide = side * 0.5f;
  Node* ground = f.engine.CreateNode("Ground");
  ground->tag = "ground";
  ground->SetLocalPosition({0, -0.5f, 0});
  ground->SetLocalScale({side + 10.0f, 1.0f, side + 10.0f});
  ground->AddComponent<BoxCollider>();
  for (int i = 0; i < pickups; ++i)
    AddPickup(f, {float(i % side) - f.halfSide, 0.15f, float(i / side) - f.halfSide}, resting);
  for (int i = 0; i < moverCount; ++i) AddMover(f);
  for (int i = 0; i < 40; ++i) f.world->PhysicsStep();  // the resting pickups fall asleep
}

// Movers turn back at the edges of the field.
void Steer(Field& f) {
  for (Rigidbody* body : f.movers) {
    const glm::vec3 p = body->node->Position();
    if (std::abs(p.x) > f.halfSide) body->velocity.x = p.x > 0 ? -std::abs(body->velocity.x) : std::abs(body->velocity.x);
    if (std::abs(p.z) > f.halfSide) body->velocity.z = p.z > 0 ? -std::abs(body->velocity.z) : std::abs(body->velocity.z);
  }
}

void RunSteps(benchmark::State& state, bool resting) {
  Field f;
  Build(f, static_cast<int>(state.range(0)), resting);
  for (auto _ : state) {
    Steer(f);
    f.world->PhysicsStep();
  }
  state.counters["awake"] = f.world->AwakeBodyCount();
  state.counters["triggerPairs"] = double(f.world->TriggerPairCount());
  state.counters["contactPairs"] = double(f.world->ContactPairCount());
}

void BM_PhysicsStep_RestingBodies(benchmark::State& state) { RunSteps(state, true); }
void BM_PhysicsStep_LandedTriggers(benchmark::State& state) { RunSteps(state, false); }
BENCHMARK(BM_PhysicsStep_RestingBodies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_LandedTriggers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
