#include <benchmark/benchmark.h>

#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"

// The cost of starting and stopping sequences and of asking for and cancelling delayed
// calls while many others are held, and what stopped and cancelled ones leave behind.

namespace {

class Holder : public bd::Behaviour {
  public:
    bd::Sequence waitForever() { co_await bd::WaitForSeconds{std::numeric_limits<double>::infinity()}; }
    void Ring() {}
    const bd::TypeInfo& typeInfo() const override {
        static const bd::TypeInfo info = bd::TypeBuilder<Holder>("Holder").op("Ring", &Holder::Ring).build();
        return info;
    }
};

struct World {
    bd::Engine engine;
    Holder* holder = nullptr;
    World() {
        engine.scenes().addToBuild("Bench", [](bd::Scene& scene) {
            scene.createRoot("holder").addComponent<Holder>();
        });
        engine.start();
        holder = engine.find("holder")->getComponent<Holder>();
    }
};

constexpr double kForever = std::numeric_limits<double>::infinity();

// One start of a sequence (and the stop that keeps the count level) on a behaviour that
// already holds state.range(0) running sequences.
void BM_StartSequenceWithManyHeld(benchmark::State& state) {
    World w;
    for (int i = 0; i < state.range(0); ++i) w.holder->startSequence(w.holder->waitForever());
    for (auto _ : state) {
        bd::SequenceHandle h = w.holder->startSequence(w.holder->waitForever());
        h.stop();
    }
    state.counters["timed_entries"] = static_cast<double>(w.engine.sequences().timedWaitEntries());
}
BENCHMARK(BM_StartSequenceWithManyHeld)->Arg(1'000)->Arg(64'000)->Unit(benchmark::kNanosecond);

// One invoke and its cancel while state.range(0) other calls are pending.
void BM_CancelInvokeWithManyPending(benchmark::State& state) {
    World w;
    for (int i = 0; i < state.range(0); ++i) w.holder->invoke("Ring", kForever);
    auto& other = w.engine.find("holder")->addChild("other").addComponent<Holder>();
    for (auto _ : state) {
        other.invoke("Ring", kForever);
        other.cancelInvoke("Ring");
    }
    state.counters["heap_entries"] = static_cast<double>(w.engine.delayedCalls().heapSize());
}
BENCHMARK(BM_CancelInvokeWithManyPending)->Arg(1'000)->Arg(64'000)->Unit(benchmark::kNanosecond);

// 100,000 start/stop cycles of an endless wait and 100,000 invoke/cancel cycles of an
// endless delay: the entries they leave in the heaps.
void BM_StaleEntriesAfterCycles(benchmark::State& state) {
    for (auto _ : state) {
        World w;
        for (int i = 0; i < 100'000; ++i) {
            w.holder->startSequence(w.holder->waitForever()).stop();
            w.holder->invoke("Ring", kForever);
            w.holder->cancelInvoke("Ring");
        }
        state.counters["sequence_entries"] = static_cast<double>(w.engine.sequences().timedWaitEntries());
        state.counters["call_entries"] = static_cast<double>(w.engine.delayedCalls().heapSize());
    }
}
BENCHMARK(BM_StaleEntriesAfterCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
