#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/Display.h"
#include "app/GameSetup.h"
#include "app/RunRecord.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/LocalClock.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

// Where a run of the app starts: its data folder and the state of the world around it.
struct RunStart {
    std::filesystem::path dataFolder;
    std::int64_t utcTicks = calendar::toTicks({2026, 1, 1, 12, 0, 0});
    std::int64_t offsetTicks = 0;
    std::uint32_t seed = 1;
    int fps = 60;
    SdkSettings sdk;
};

// One run of the app, from start-up to a close or a crash: the engine with its services
// (the preference store on the data folder, a settable local clock, the simulated SDKs'
// settings), the game's build list, a headless host, and the record of what it sent out.
// Scene 0 is loaded by start(), or by the first frame.
class App {
  public:
    struct Hooks {
        // Sees every behaviour just before it is created (scene values).
        std::function<void(Behaviour&)> beforeCreate;
        // Sees every observable change of the run, with the engine's clock.
        std::function<void(const Clock&, const Change&)> onChange;
        // What a script will ask of the run's record; none: a window of the latest.
        std::shared_ptr<const RecordQuestions> questions;
        // Shows the run (a window); none: the run is headless.
        Display* display = nullptr;
    };

    App(const GameSetup& game, const RunStart& start, Hooks hooks);
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    Engine& engine() { return *engine_; }
    HeadlessHost& host() { return *host_; }
    PreferenceStore& store() { return *store_; }
    SettableLocalClock& localClock() { return *localClock_; }
    SdkSettings& sdk() { return *sdk_; }
    RunRecord& record() { return record_; }
    bool running() const { return engine_ != nullptr; }

    bool started() const { return started_; }
    bool frameRan() const { return engine_ && engine_->clock().frame() > 0; }
    void start();
    void frame();
    // A frame of this much real time (window play's real-time loop).
    void frameOf(Ticks realStep);
    // After anything that may have asked the app to quit: reports the request once.
    void noteQuit();
    // Reseeds the random source; later runs on this data folder start from the same seed.
    void setSeed(std::uint32_t seed);

    // As a person closing the app: the objects go with their hooks, the store is saved.
    void close();
    // As a crash: no hook runs, nothing is saved beyond what was already written through.
    void crash();

    // Empty while the store keeps what is set on the data folder; otherwise why it cannot,
    // as the store logged it.
    std::string storeProblem() const;

    // The world as this run leaves it, for the run that follows on the same data folder.
    RunStart carryOver() const;

  private:
    RunRecord record_;  // first: the engine's teardown still reports to it
    Hooks hooks_;
    bool muted_ = false;
    bool started_ = false;
    bool quitNoted_ = false;
    std::filesystem::path dataFolder_;
    std::uint32_t seed_;
    std::unique_ptr<Engine> engine_;
    SettableLocalClock* localClock_ = nullptr;
    PreferenceStore* store_ = nullptr;
    SdkSettings* sdk_ = nullptr;
    std::unique_ptr<HeadlessHost> host_;
};

}  // namespace bd
