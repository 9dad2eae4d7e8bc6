#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/store/PreferenceStore.h"

namespace bd::test {

// A temporary data folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::path(::testing::TempDir()) /
                ("busdrive-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// One run of the app with a fresh preference store, a settable local clock, a log that
// keeps every line and a host at 60 frames a second.
class GameRun {
  public:
    GameRun() : host(engine, 60) {
        engine.log().addSink(logLines);
        engine.emplaceService<PreferenceStore>(folder.path() / PreferenceStore::databaseFileName,
                                               engine.log());
        auto local = std::make_unique<SettableLocalClock>();
        clock = local.get();
        engine.setLocalClock(std::move(local));
    }

    PreferenceStore& store() { return engine.service<PreferenceStore>(); }
    bool logged(LogLevel level, std::string_view text) const {
        return logLines->contains(level, text);
    }

    TempFolder folder;
    Engine engine;
    HeadlessHost host;
    SettableLocalClock* clock = nullptr;
    std::shared_ptr<CapturingLogSink> logLines = std::make_shared<CapturingLogSink>();
};

}  // namespace bd::test
