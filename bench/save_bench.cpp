// What a save costs: encoding the record (streamed as the game does, through a graph as it
// once was, and a plain copy of as many bytes, side by side) and the durable write.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileStore.h"
#include "game/state/SaveRecordCodec.h"
#include "game/state/SaveRecordWriter.h"
#include "tests/game/state/GraphSaveEncoder.h"

namespace {

PlayerData State(int buildings, int cornKinds) {
  PlayerData d;
  d.world = 1;
  d.unlockWorld = SaveList<int32_t>{0, 1};
  d.unlockMaster = SaveList<int32_t>{0, 2};
  d.money = 123456;
  d.rank = 9;
  for (int i = 0; i < buildings; ++i)
    d.buildings->Add("Buyable_Building_" + std::to_string(i) + "(12.5, 0.0, -3.25)", 50 * i);
  for (int k = 0; k < cornKinds; ++k) (*d.collectdCorns)[k] = 10 + k;
  return d;
}

// Encodes `d` once per iteration through one writer, as the game saves, reporting the size.
void EncodeEachIteration(benchmark::State& state, const PlayerData& d) {
  SaveRecordWriter writer;
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = writer.Write(d);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The baseline: a graph of every record built first, then written (how saves were encoded).
void EncodeThroughGraphEachIteration(benchmark::State& state, const PlayerData& d) {
  for (auto _ : state) {
    auto out = graph_save::GraphSaveEncoder().Run(d);
    benchmark::DoNotOptimize(out.data());
  }
}

// A plain copy of as many bytes as `d` encodes to: what the encodings are measured against.
void MemcpyEachIteration(benchmark::State& state, const PlayerData& d) {
  const size_t size = SaveRecordCodec::Encode(d).size();
  std::vector<uint8_t> from(size, 0x5A), to(size);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// A typical state: 10 buildings, 3 corn kinds (4.7 kB).
void BM_EncodeTypicalState(benchmark::State& state) { EncodeEachIteration(state, State(10, 3)); }
BENCHMARK(BM_EncodeTypicalState);
void BM_EncodeTypicalStateThroughGraph(benchmark::State& state) { EncodeThroughGraphEachIteration(state, State(10, 3)); }
BENCHMARK(BM_EncodeTypicalStateThroughGraph);
void BM_MemcpyTypicalStateBytes(benchmark::State& state) { MemcpyEachIteration(state, State(10, 3)); }
BENCHMARK(BM_MemcpyTypicalStateBytes);

void BM_DecodeTypicalState(benchmark::State& state) {
  const auto bytes = SaveRecordCodec::Encode(State(10, 3));
  for (auto _ : state) {
    auto record = SaveRecordCodec::Decode(bytes);
    benchmark::DoNotOptimize(record.value->money);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeTypicalState);

// The durable write of the typical state's bytes: temporary file, fsync, rename, fsync of the directory.
void BM_DurableWriteTypicalState(benchmark::State& state) {
  const auto bytes = SaveRecordCodec::Encode(State(10, 3));
  const auto dir = std::filesystem::temp_directory_path() / ("pelmora-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Pelmora.dat").string();
  for (auto _ : state)
    if (!FileStore::WriteDurably(path, bytes)) state.SkipWithError("write failed");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableWriteTypicalState)->Unit(benchmark::kMicrosecond);

// 1,000 building entries (61 kB).
void BM_EncodeThousandBuildings(benchmark::State& state) { EncodeEachIteration(state, State(1000, 3)); }
BENCHMARK(BM_EncodeThousandBuildings)->Unit(benchmark::kMicrosecond);
void BM_EncodeThousandBuildingsThroughGraph(benchmark::State& state) {
  EncodeThroughGraphEachIteration(state, State(1000, 3));
}
BENCHMARK(BM_EncodeThousandBuildingsThroughGraph)->Unit(benchmark::kMicrosecond);
void BM_MemcpyThousandBuildingsBytes(benchmark::State& state) { MemcpyEachIteration(state, State(1000, 3)); }
BENCHMARK(BM_MemcpyThousandBuildingsBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
