// Engine micro-benchmarks on a bare farm built in code (no scene, no ground, pickups without
// bodies): the stack grid's layout, a whole engine frame with a carried stack, and fifty bare
// plants punched by one blow. They time mechanisms, not the game: the game's own figures are the
// BM_Game* ones in game_bench.cpp, on the real scenes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/ParticleManager.h"
#include "game/player/Grid3D.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

namespace {

constexpr float frame = 1.0f / 60.0f;

// A controller with a pickup template, an effect manager and a player with its stack grid,
// as the game scene has them (grid values of the player template).
struct Farm {
  Engine engine;
  GameController* controller = nullptr;
  PlayerMovement* player = nullptr;
  Grid3D* grid = nullptr;
  Node* plantTemplate = nullptr;

  Farm() {
    GameMaster::ResetStatics();
    GameMaster::lvl_magnet = -10;  // every knocked seed lands as a loose pickup
    Material& corn = engine.AddMaterial("Corn0");
    Node* pickup = engine.CreateNode("Corn", &engine.TemplateRoot());
    pickup->tag = "collectible";
    pickup->AddComponent<Collectibles>();
    engine.CreateNode("Body", pickup)->AddComponent<MeshRenderer>()->mesh = "capsule";
    controller = engine.CreateNode("GameController")->AddComponent<GameController>();
    controller->cornPrefab = pickup;
    controller->materials.push_back(&corn);
    controller->allowToMove = true;
    engine.CreateNode("Effects")->AddComponent<ParticleManager>()->collectible = pickup;
    Node* body = engine.CreateNode("Player");
    grid = engine.CreateNode("Stack", body)->AddComponent<Grid3D>();
    grid->fixRow = 2;
    grid->fixColumn = 2;
    grid->maxSize = 14;
    player = body->AddComponent<PlayerMovement>();
    player->box = grid;
    controller->mainPlayer = body;
    plantTemplate = BuildPlant(8);
  }

  Node* BuildPlant(int seeds) {
    Node* plant = engine.CreateNode("CornPlant", &engine.TemplateRoot());
    auto* corn = plant->AddComponent<CornScript>();
    Node* body = engine.CreateNode("Body", plant);
    corn->rotateBody = body;
    for (int i = 0; i < seeds; ++i) {
      Node* seed = engine.CreateNode("Seed" + std::to_string(i), body);
      engine.CreateNode("Cob", seed)->AddComponent<MeshRenderer>()->mesh = "capsule";
      corn->seeds.push_back(seed);
    }
    for (int i = 0; i < 4; ++i) corn->leaf.push_back(engine.CreateNode("Leaf", plant));
    return plant;
  }

  void Carry(int count) {
    for (int i = 0; i < count; ++i) player->CollectCorn(controller->CreateCorn(i % 4)->GetComponent<Collectibles>(), false);
  }
};

// The stack grid's per-frame layout with an unchanged count: the visible budget is laid out,
// the hidden bottom is not visited.
void BM_Micro_StackLayout(benchmark::State& state) {
  Farm farm;
  farm.Carry(static_cast<int>(state.range(0)));
  farm.engine.Frame(frame);
  for (auto _ : state) farm.grid->Update();
  state.counters["laidOut"] = static_cast<double>(farm.grid->_live.size());
}
BENCHMARK(BM_Micro_StackLayout)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The stack changing at its top every frame, as when collecting and selling: one piece on,
// one piece off, each followed by the layout.
void BM_Micro_StackCollectAndHandOut(benchmark::State& state) {
  Farm farm;
  farm.Carry(static_cast<int>(state.range(0)));
  farm.engine.Frame(frame);
  Node* spare = farm.controller->CreateCorn(0);
  for (auto _ : state) {
    farm.player->CollectCorn(spare->GetComponent<Collectibles>(), false);
    farm.grid->Update();
    spare = farm.player->GetCorn();
    farm.grid->Update();
  }
}
BENCHMARK(BM_Micro_StackCollectAndHandOut)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the stack carried: the game logic plus the engine's own passes
// over every component, which still visit the hidden pickups.
void BM_Micro_EngineFrameWithStack(benchmark::State& state) {
  Farm farm;
  farm.Carry(static_cast<int>(state.range(0)));
  farm.engine.Frame(frame);
  for (auto _ : state) farm.engine.Frame(frame);
}
BENCHMARK(BM_Micro_EngineFrameWithStack)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// One blow on fifty plants in reach: every plant loses seeds that become pickups; the
// frame after it runs their tweens. Fresh plants are grown outside the timing.
void BM_Micro_PunchFiftyBarePlants(benchmark::State& state) {
  Farm farm;
  farm.engine.Frame(frame);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 50; ++i) {
      Node* plant = Instantiate(farm.plantTemplate);
      plant->SetPosition(glm::vec3(static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)));
      farm.player->corns.push_back(plant->GetComponent<CornScript>());
    }
    farm.engine.Frame(frame);
    state.ResumeTiming();
    farm.player->OnHitCorns(1);
    farm.engine.Frame(frame);
    state.PauseTiming();
    for (auto* pickup : farm.engine.SceneRoot().GetComponentsInChildren<Collectibles>()) Destroy(pickup->node);
    farm.player->corns.clear();
    farm.engine.Frame(1.5f);  // the completed plants go
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Micro_PunchFiftyBarePlants)->Unit(benchmark::kMicrosecond);

}  // namespace
