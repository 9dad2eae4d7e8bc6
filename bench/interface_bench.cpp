// The interface's share of a frame on the CPU: laying out the gameplay scene's widgets for
// the window (the painter does this every frame before it draws) and finding the control
// under the pointer.
#include <benchmark/benchmark.h>

#include "Scripts/GameManager.h"
#include "app/CommandTable.h"
#include "app/GameSetup.h"
#include "app/Session.h"
#include "app/TempFolder.h"
#include "app/Words.h"
#include "platform/core/Engine.h"
#include "platform/ui/Layout.h"

namespace {

// A run of the app on a folder of its own, in the gameplay scene with its driving controls
// up, as once the driver has taken the bus.
struct GamePlayRun {
    GamePlayRun() : session(bd::gameSetup(), options(folder)) { ready = openGamePlay(session); }
    static bd::Session::Options options(const bd::TempFolder& f) {
        bd::Session::Options o;
        o.start.dataFolder = f.path();
        return o;
    }
    static bool openGamePlay(bd::Session& session);

    const bd::TempFolder folder;
    bd::Session session;
    bool ready = false;
};

bool GamePlayRun::openGamePlay(bd::Session& session) {
    for (const char* line : {"pref int Mode 1", "start GamePlay", "frames 2"}) {
        if (bd::parseCommand(bd::splitWords(line).words)(session)) return false;
    }
    auto* gm = session.engine().findObjectOfType<bd::GameManager>();
    if (!gm || !gm->kivoUI) return false;
    gm->kivoUI->setActive(true);
    session.frames(1);
    return true;
}

void BM_LayOutGamePlayInterface(benchmark::State& state) {
    GamePlayRun run;
    if (!run.ready) return state.SkipWithError("the gameplay scene did not open");
    bd::InterfaceLayout layout;
    for (auto _ : state) {
        layout.update(run.session.engine(), 1280, 720);
        benchmark::DoNotOptimize(layout.widgets().data());
    }
    state.counters["widgets"] = static_cast<double>(layout.widgets().size());
}
BENCHMARK(BM_LayOutGamePlayInterface)->Unit(benchmark::kMicrosecond);

void BM_ControlUnderThePointer(benchmark::State& state) {
    GamePlayRun run;
    if (!run.ready) return state.SkipWithError("the gameplay scene did not open");
    bd::InterfaceLayout layout;
    layout.update(run.session.engine(), 1280, 720);
    float x = 0;
    for (auto _ : state) {
        x = x > 1280 ? 0 : x + 7;
        benchmark::DoNotOptimize(layout.controlAt(x, 100));
    }
}
BENCHMARK(BM_ControlUnderThePointer)->Unit(benchmark::kNanosecond);

}  // namespace
