#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/GameSetup.h"
#include "app/SceneValues.h"

namespace bd {

class TraceWriter;

// The runs of the app that one script (or one text play) goes through, all on one data
// folder: the first, and one more after each restart or kill. The world around the app
// outlives its runs: the local clock goes on, the simulated SDKs keep their settings, the
// frame rate and seed stay, and the script's scene values stay in the scenes.
class Session {
  public:
    struct Options {
        RunStart start;
        TraceWriter* trace = nullptr;
        std::string label;  // names the runs in the trace: the script file
        // Sees every change of every run (the runner echoes log lines with it).
        std::function<void(const Change&)> onChange;
        // A script's questions to every run's record (see RunRecord).
        std::shared_ptr<const RecordQuestions> questions;
        // Shows every run of the session (a window); none: headless.
        Display* display = nullptr;
    };

    Session(GameSetup game, Options options);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    App& app() { return *app_; }
    Engine& engine() { return app_->engine(); }
    const GameSetup& game() const { return game_; }
    SceneValues& sceneValues() { return sceneValues_; }
    int runNumber() const { return runs_; }

    void frames(long long count);
    // As the issue's `restart` and `kill` say: close or crash this run, begin the next.
    void restart();
    void kill();
    // Ends the last run as a close.
    void close();

  private:
    void open(const RunStart& start, const char* how);

    GameSetup game_;
    Options options_;
    SceneValues sceneValues_;
    std::unique_ptr<App> app_;
    int runs_ = 0;
};

}  // namespace bd
