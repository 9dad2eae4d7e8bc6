// The heaviest level in a window: frames of the last city level drawn at 1280x720 while
// the bus rolls along its street, on whatever GL the display has (Mesa's software renderer
// under Xvfb). Run it with a display, e.g. scripts/with-display.sh build-rel/busdrive_bench
// --benchmark_filter=Window. Without one it reports that it was skipped.
#include <benchmark/benchmark.h>

#if BUSDRIVE_HAS_WINDOW

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "app/Display.h"
#include "app/GameSetup.h"
#include "app/Session.h"
#include "app/TempFolder.h"
#include "bench/LevelScripts.h"
#include "platform/core/Engine.h"
#include "platform/kits/DriveRoute.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/window/GameWindow.h"

namespace {

double percentileOf(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}


// The CPU time the calling thread has used, in milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// From the menu into the last city level, past its opening (no full-screen ad over it).
constexpr std::string_view kIntoTheLastLevel = R"(set SpeedFineTrigger.speedLimit 140
ads rewarded fill off
ads interstitial fill off
pref int privacy 1
pref int Mode 1
pref int CharachterBack 1
pref int CurrentLevel8 1
start MainMenu
frames 1
tap levels[8]
wait 8
tap SelectButton
wait-until scene GamePlay within 9
frames 1
wait 2
tap skipButton
wait 3.1
frames 30
)";

// The bus follows the level's route at 30 km/h through the frames measured, so that they
// show its streets as a player sees them driving, wherever its own steering would take it.
bool driveAlongTheRoute(bd::Session& session) {
    bd::Engine& e = session.engine();
    bd::VehicleController* bus = e.service<bd::VehicleKit>().activePlayerVehicle();
    const auto* road = e.findObjectOfType<bd::DriveRoute>();
    if (!bus || !road) return false;
    bus->driveRoute(road->ahead(bus->object().position()), 30);
    return true;
}

class Shown : public bd::Display {
  public:
    explicit Shown(bd::window::GameWindow& w) : window_(w) {}
    void attach(bd::Engine& e) override { window_.attach(e); }
    void detach(bd::Engine& e) override { window_.detach(e); }

  private:
    bd::window::GameWindow& window_;
};


// Counters: the whole frame's wall time (engine, submission, swap) at the median and the
// 99th percentile; the CPU side (the engine's frame plus the renderer's submission, the
// swap's wait for the picture left out) at the median and p99; our own part of it (the main
// thread's CPU time without the GL's time inside the draw calls) at the median and p99; the
// engine's frame, the gathering, the draw calls and the finish at the median; the draw calls,
// instances, triangles and vertices shaded of the last frame.
void BM_WindowFrameOfTheLastCityLevel(benchmark::State& state) {
    bd::window::GameWindowOptions o;
    o.window.width = 1280;
    o.window.height = 720;
    o.window.vsync = false;
    o.takeInput = false;
    std::string error;
    auto window = bd::window::GameWindow::open(o, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Shown shown(*window);
    const bd::TempFolder folder;
    bd::Session::Options so;
    so.start.dataFolder = folder.path();
    so.display = &shown;
    bd::Session session(bd::gameSetup(), std::move(so));
    if (!bench::run(session, kIntoTheLastLevel) || !driveAlongTheRoute(session)) {
        state.SkipWithError("the level was not reached");
        return;
    }
    std::vector<double> frameMs, cpuMs, oursMs, engineMs, gatherMs, drawCallMs, finishMs;
    const auto& stats = window->renderer().stats();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = threadCpuMs();
        session.frames(1);
        const double threadMs = threadCpuMs() - cpu0;
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const double submit = window->submitSeconds() * 1e3;
        const double drawCalls = stats.drawCallSeconds * 1e3;
        const double finish = window->finishSeconds() * 1e3;
        frameMs.push_back(ms);
        cpuMs.push_back(ms - window->presentSeconds() * 1e3);
        engineMs.push_back(ms - submit - window->presentSeconds() * 1e3);
        gatherMs.push_back(window->gatherSeconds() * 1e3);
        drawCallMs.push_back(drawCalls);
        finishMs.push_back(finish);
        // Our own CPU: what the main thread ran (its waits for the rasteriser's threads are
        // no CPU time of its own), without the GL's work inside the draw calls.
        oursMs.push_back(threadMs - drawCalls);
    }
    state.counters["frame_p50_ms"] = percentileOf(frameMs, 0.5);
    state.counters["frame_p99_ms"] = percentileOf(frameMs, 0.99);
    state.counters["cpu_p50_ms"] = percentileOf(cpuMs, 0.5);
    state.counters["cpu_p99_ms"] = percentileOf(cpuMs, 0.99);
    state.counters["ours_p50_ms"] = percentileOf(oursMs, 0.5);
    state.counters["ours_p99_ms"] = percentileOf(oursMs, 0.99);
    state.counters["engine_p50_ms"] = percentileOf(engineMs, 0.5);
    state.counters["gather_p50_ms"] = percentileOf(gatherMs, 0.5);
    state.counters["gl_draw_p50_ms"] = percentileOf(drawCallMs, 0.5);
    state.counters["gl_finish_p50_ms"] = percentileOf(finishMs, 0.5);
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["vertices"] = static_cast<double>(stats.vertices);
}
BENCHMARK(BM_WindowFrameOfTheLastCityLevel)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

#endif
