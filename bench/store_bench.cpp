#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace {

// A store in a folder of its own under the system temp dir, removed afterwards. The temp dir
// should be on a real disk (TMPDIR) for the write-through figures to mean anything.
class BenchStore {
  public:
    explicit BenchStore(const char* name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("busdrive-bench-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        log_.addSink(std::make_shared<bd::ConsoleLogSink>());
        store_ = std::make_unique<bd::PreferenceStore>(folder_ / "prefs.sqlite", log_);
    }
    ~BenchStore() {
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    bd::PreferenceStore& store() { return *store_; }

  private:
    std::filesystem::path folder_;
    bd::Log log_;
    std::unique_ptr<bd::PreferenceStore> store_;
};

// Times each set on its own as well, so that the per-set median and the tail (the WAL's
// automatic checkpoints) show beside Google Benchmark's mean.
template <class Set>
void timeSets(benchmark::State& state, Set set) {
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        set(i++);
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_SetIntWriteThrough(benchmark::State& state) {
    BenchStore bench("int");
    auto& store = bench.store();
    timeSets(state, [&](int i) { store.setInt("TotalCash", i); });
}
BENCHMARK(BM_SetIntWriteThrough)->Repetitions(5)->ReportAggregatesOnly(true);

// The profile writes the typed name on every keystroke.
void BM_SetStringWriteThrough(benchmark::State& state) {
    BenchStore bench("string");
    auto& store = bench.store();
    timeSets(state, [&](int i) { store.setString("nameFirst", "Player " + std::to_string(i)); });
}
BENCHMARK(BM_SetStringWriteThrough)->Repetitions(5)->ReportAggregatesOnly(true);

// Level keys are many and distinct: every set inserts a new row.
void BM_SetNewKeyWriteThrough(benchmark::State& state) {
    BenchStore bench("newkey");
    auto& store = bench.store();
    timeSets(state, [&](int i) { store.setInt("CurrentLevel" + std::to_string(i), 1); });
}
BENCHMARK(BM_SetNewKeyWriteThrough)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
    BenchStore bench("get");
    auto& store = bench.store();
    store.setInt("Mode", 1);
    const std::string key = "Mode";
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt(key));
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveAfterOneSet(benchmark::State& state) {
    BenchStore bench("save");
    auto& store = bench.store();
    int i = 0;
    for (auto _ : state) {
        store.setInt("SelectedVehicle", i++ % 4);
        store.save();
    }
}
BENCHMARK(BM_SaveAfterOneSet)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
