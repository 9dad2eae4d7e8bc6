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

#if BUSDRIVE_HAS_WINDOW
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/GameSetup.h"
#include "app/GameSound.h"
#include "app/Session.h"
#include "app/TempFolder.h"

namespace {

// A first start heard: a fresh data folder, so every clip is made as it is first played,
// the output on OpenAL Soft's wave writer (no sound card needed). Frames of 1/60 s, each
// with the output's update, run as fast as they can through the silent splash, then, from
// the frame that starts the menu music, at 60 a second in real time as window play runs
// them, for three seconds. Counters: the slowest, the 99th percentile and the median of
// all those frames (frame and update, not the wait for the next) in milliseconds, and how
// long after the music's start it was heard.
void BM_FirstStartFramesWithSound(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (auto _ : state) {
        const bd::TempFolder folder;
        const auto conf = folder.path() / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = "
                            << (folder.path() / "mix.wav").string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        const auto data = folder.path() / "data";
        bd::Session::Options o;
        o.start.dataFolder = data;
        bd::Session session(bd::gameSetup(), std::move(o));
        bd::App& app = session.app();
        app.start();
        auto sound = bd::openGameSound(app.engine(), data);
        const auto& playing = app.engine().service<bd::AudioMixer>().playing();
        const bd::Ticks step = bd::secondsToTicks(1.0 / 60);
        std::vector<double> frames;
        Clock::time_point asked{}, heard{};
        int paced = 0;
        for (int f = 0; f < 60 * 60 && paced < 3 * 60; ++f) {
            const auto begin = Clock::now();
            app.frameOf(step);
            sound->update();
            const auto end = Clock::now();
            frames.push_back(ms(end - begin));
            if (asked == Clock::time_point{} && !playing.empty()) asked = begin;
            if (asked == Clock::time_point{}) continue;
            if (sound->stats().voices > 0 && heard == Clock::time_point{}) heard = end;
            std::this_thread::sleep_until(asked + ++paced * std::chrono::microseconds(16667));
        }
        std::sort(frames.begin(), frames.end());
        state.counters["frame_max_ms"] = frames.back();
        state.counters["frame_p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["frame_p50_ms"] = frames[frames.size() / 2];
        state.counters["music_heard_after_ms"] = heard == Clock::time_point{} ? -1 : ms(heard - asked);
        sound.reset();
        session.close();
    }
}
BENCHMARK(BM_FirstStartFramesWithSound)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
