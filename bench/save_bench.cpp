// What a save costs: encoding the record, the durable write, and a big state against a
// plain copy of as many bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileStore.h"
#include "game/state/SaveRecordCodec.h"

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

// Encodes `d` once per iteration, reporting the size of the result.
void EncodeEachIteration(benchmark::State& state, const PlayerData& d) {
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = SaveRecordCodec::Encode(d);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// A typical state: 10 buildings, 3 corn kinds.
void BM_EncodeTypicalState(benchmark::State& state) { EncodeEachIteration(state, State(10, 3)); }
BENCHMARK(BM_EncodeTypicalState);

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

// 1,000 building entries, and a plain memcpy of the same number of bytes.
void BM_EncodeThousandBuildings(benchmark::State& state) { EncodeEachIteration(state, State(1000, 3)); }
BENCHMARK(BM_EncodeThousandBuildings)->Unit(benchmark::kMicrosecond);

void BM_MemcpyThousandBuildingsBytes(benchmark::State& state) {
  const size_t size = SaveRecordCodec::Encode(State(1000, 3)).size();
  std::vector<uint8_t> from(size, 0x5A), to(size);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_MemcpyThousandBuildingsBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
