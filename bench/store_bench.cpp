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

double percentile(std::vector<double>& micros, int percent) {
    if (micros.empty()) return 0;
    std::sort(micros.begin(), micros.end());
    return micros[micros.size() * static_cast<std::size_t>(percent) / 100];
}

// The game's own pattern: a few sets (the cash, a level's key, the progress, a typed name),
// then a save, as at a level's end or a confirmed choice. Every set is timed, the ones just
// after a save too; the saves are timed apart, since each one waits for the disk by design.
void BM_GamePatternSetsBetweenSaves(benchmark::State& state) {
    BenchStore bench("pattern");
    auto& store = bench.store();
    std::vector<double> sets;
    std::vector<double> saves;
    int i = 0;
    const auto micros = [](auto start) {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count();
    };
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        switch (i % 4) {
            case 0:
                store.setInt("TotalCash", i);
                break;
            case 1:
                store.setInt("CurrentLevel" + std::to_string(i % 40), 1);
                break;
            case 2:
                store.setFloat("LevelProgress", static_cast<float>(i % 100) / 100.0f);
                break;
            default:
                store.setString("nameFirst", "Player " + std::to_string(i));
                break;
        }
        sets.push_back(micros(start));
        if (++i % 4 == 0) {
            start = std::chrono::steady_clock::now();
            store.save();
            saves.push_back(micros(start));
        }
    }
    state.counters["set_median_us"] = percentile(sets, 50);
    state.counters["set_p99_us"] = percentile(sets, 99);
    state.counters["save_median_us"] = percentile(saves, 50);
    state.counters["save_p99_us"] = percentile(saves, 99);
}
BENCHMARK(BM_GamePatternSetsBetweenSaves)
    ->Iterations(4000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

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
