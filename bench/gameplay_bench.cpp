// The gameplay scene headless: one frame while the bus drives, and a whole level from the
// scene start to the complete panel, as the scenario runner plays them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "bench/LevelScripts.h"
#include "app/CommandTable.h"
#include "app/GameSetup.h"
#include "app/Session.h"
#include "app/TempFolder.h"
#include "app/Words.h"
#include "platform/core/Engine.h"
#include "platform/kits/TrafficSystem.h"

namespace {

using bench::kToTheBus;
using bench::kToTheEnd;
using bench::run;

bd::Session::Options options(const bd::TempFolder& folder) {
    bd::Session::Options o;
    o.start.dataFolder = folder.path();
    return o;
}

std::size_t carsOnTheRoads(bd::Session& session) {
    std::size_t cars = 0;
    for (const auto* traffic : session.engine().findObjectsOfType<bd::TrafficSystem>())
        cars += traffic->carCount();
    return cars;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// One frame of the gameplay scene while the player's bus rolls along the street: all
// behaviours, physics and the traffic when it is on; no drawing. The counters give the
// median and the 99th percentile of single frames in microseconds. The bus rolls up the
// route's first street from 40 m past the depot, through its junctions, and is put back
// there every 20 s of game time (untimed), so that the frames are those of a bus on the
// move, not of one held at the street's end.
void BM_GamePlayFrame(benchmark::State& state) {
    const bd::TempFolder folder;
    bd::Session session(bd::gameSetup(), options(folder));
    const auto cars = state.range(0);
    const std::string traffic =
        cars == 0 ? "traffic off\n" : "traffic on " + std::to_string(cars) + "\n";
    constexpr const char* kRollUpTheStreet =
        "move kivoCars[0] 0 0 40\nspeed 30\nset kivoCars[0]:VehicleController.throttleInput 0.3\n";
    if (!run(session, traffic) || !run(session, kToTheBus) || !run(session, kRollUpTheStreet) ||
        !run(session, "frames 60\n")) {
        state.SkipWithError("the bus was not reached");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    state.counters["cars"] = static_cast<double>(carsOnTheRoads(session));
    std::size_t frame = 0;
    for (auto _ : state) {
        if (++frame % 1200 == 0) {
            state.PauseTiming();
            run(session, kRollUpTheStreet);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        session.frames(1);
        const auto t1 = std::chrono::steady_clock::now();
        if (micros.size() < (1u << 20))
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["p50_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
BENCHMARK(BM_GamePlayFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

// A whole city level: game time over wall time, from the scene start to the complete panel.
void BM_WholeLevel(benchmark::State& state) {
    const bool traffic = state.range(0) != 0;
    double game = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        const bd::TempFolder folder;
        const auto t0 = std::chrono::steady_clock::now();
        const std::clock_t c0 = std::clock();
        bd::Session session(bd::gameSetup(), options(folder));
        if (!run(session, traffic ? "traffic on\n" : "traffic off\n") ||
            !run(session, kToTheBus) || !run(session, kToTheEnd)) {
            state.SkipWithError("the level did not reach its complete panel");
            return;
        }
        const auto t1 = std::chrono::steady_clock::now();
        cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        game += session.engine().clock().time();
        wall += std::chrono::duration<double>(t1 - t0).count();
    }
    // Wall time includes the store's durable saves at the level's end (fsync): run with
    // TMPDIR on a memory file system to measure the game rather than the disk.
    state.counters["realtime_x"] = wall > 0 ? game / wall : 0;
    state.counters["cputime_x"] = cpu > 0 ? game / cpu : 0;
}
BENCHMARK(BM_WholeLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
