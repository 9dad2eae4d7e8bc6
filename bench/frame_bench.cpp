#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"

namespace {

class Spinner : public bd::Behaviour {
public:
    float angle = 0;
    void onUpdate() override { angle += engine().clock().deltaTime(); }
};

class Waiter : public bd::Behaviour {
public:
    bd::Sequence waitLong(double seconds) { co_await bd::WaitForSeconds{seconds}; }
};

bd::SceneObject& root0(bd::Scene& scene) { return *scene.roots().front(); }

// One frame of a busy scene: 10,000 objects, 2,000 behaviours with an every-frame hook,
// 100,000 sequences waiting on game time far in the future.
void BM_FrameOfBusyScene(benchmark::State& state) {
    bd::Engine engine;
    engine.scenes().addToBuild("Busy", [](bd::Scene& scene) {
        int made = 0;
        auto spinEveryFifth = [&](bd::SceneObject& o) {
            if (made++ % 5 == 0) o.addComponent<Spinner>();
        };
        for (int r = 0; r < 100; ++r) {
            auto& root = scene.createRoot("root" + std::to_string(r));
            spinEveryFifth(root);
            for (int c = 0; c < 99; ++c) spinEveryFifth(root.addChild("child" + std::to_string(c)));
        }
        // 9,999 objects so far; the 10,000th carries the waiting sequences.
        root0(scene).addChild("waiters").addComponent<Waiter>();
    });
    engine.start();
    auto* waiter = engine.find("waiters")->getComponent<Waiter>();
    for (int i = 0; i < 100'000; ++i) waiter->startSequence(waiter->waitLong(3600 + i * 0.01));
    bd::HeadlessHost host(engine, 60);
    host.runFrames(2);  // past the before-first-frame hooks
    state.counters["behaviours"] = static_cast<double>(engine.updateCount());
    state.counters["sequences"] = static_cast<double>(engine.sequences().runningCount());
    for (auto _ : state) host.runFrames(1);
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
