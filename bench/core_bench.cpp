// Frame dispatch and cloning costs of the object model.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace {

class Ticker : public Component {
  PEL_COMPONENT(Ticker, Component)
  int ticks = 0;
  Ref<Node> other;
  void Update() override { ++ticks; }
  void Reflect(FieldVisitor& v) override {
    v.Field("ticks", ticks);
    v.Field("other", other);
  }
};

constexpr int componentCount = 10000;

// The engine's Update pass over 10,000 components.
void BM_UpdateDispatch(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < componentCount; ++i) engine.CreateNode("n")->AddComponent<Ticker>();
  engine.RunUpdates();  // runs Start once
  for (auto _ : state) engine.RunUpdates();
  state.SetItemsProcessed(state.iterations() * componentCount);
}
BENCHMARK(BM_UpdateDispatch);

// The same virtual call over the same objects, without the engine's checks.
void BM_PlainVirtualLoop(benchmark::State& state) {
  Engine engine;
  std::vector<Component*> all;
  for (int i = 0; i < componentCount; ++i) all.push_back(engine.CreateNode("n")->AddComponent<Ticker>());
  for (auto _ : state) {
    for (Component* c : all) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * componentCount);
}
BENCHMARK(BM_PlainVirtualLoop);

// Clone and destroy a 3-node template with 3 components, as pickups are made and sold.
void BM_InstantiateDestroy(benchmark::State& state) {
  Engine engine;
  Node* tpl = engine.CreateNode("T", &engine.TemplateRoot());
  Node* a = engine.CreateNode("a", tpl);
  Node* b = engine.CreateNode("b", tpl);
  tpl->AddComponent<Ticker>()->other = a;
  a->AddComponent<Ticker>()->other = b;
  b->AddComponent<Ticker>();
  for (auto _ : state) {
    Node* clone = engine.Instantiate(*tpl);
    engine.Destroy(clone);
    engine.FlushDestroys();
  }
}
BENCHMARK(BM_InstantiateDestroy);

}  // namespace
