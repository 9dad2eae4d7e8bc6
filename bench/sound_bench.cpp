#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SoundSource.h"

namespace {

// Headless frames while sound plays: 200 looping sources (music, rain, engines of a busy
// level many times over), and each frame one short clip started again, as a horn held
// down would. Without an output nothing is mixed: what a frame pays is the sources' own
// bookkeeping and the mixer's list of what plays.
void BM_FrameWithSoundPlaying(benchmark::State& state) {
    bd::Engine engine;
    engine.scenes().addToBuild("Loud", [](bd::Scene& scene) {
        bd::SceneObject& root = scene.createRoot("Speakers");
        for (int i = 0; i < 200; ++i) {
            root.addChild("loop" + std::to_string(i))
                .addComponent<bd::SoundSource>(bd::SoundClip{"Loop", 6.0}, true)
                .playOnAwake = true;
        }
        root.addChild("horn").addComponent<bd::SoundSource>(bd::SoundClip{"Horn", 0.9});
    });
    engine.start();
    bd::HeadlessHost host(engine, 60);
    host.runFrames(2);
    auto* horn = engine.find("horn")->getComponent<bd::SoundSource>();
    state.counters["playing"] =
        static_cast<double>(engine.service<bd::AudioMixer>().playing().size());
    for (auto _ : state) {
        horn->play();
        host.runFrames(1);
    }
}
BENCHMARK(BM_FrameWithSoundPlaying)->Unit(benchmark::kMicrosecond);

}  // namespace
