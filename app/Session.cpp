#include "app/Session.h"

#include "app/TraceWriter.h"

namespace bd {

Session::Session(GameSetup game, Options options)
    : game_(std::move(game)), options_(std::move(options)) {
    open(options_.start, "start");
}

Session::~Session() {
    close();
}

void Session::open(const RunStart& start, const char* how) {
    // The run begins before its app is made: what the app says while starting (a store
    // that had to be moved aside) belongs to this run, not to the one before. Its clock
    // reads frame 0, time 0, as the new engine's will.
    if (options_.trace) options_.trace->write(Clock{}, Change{"run", options_.label, how});
    App::Hooks hooks;
    hooks.beforeCreate = [this](Behaviour& b) { sceneValues_.apply(b, b.engine()); };
    hooks.onChange = [this](const Clock& clock, const Change& c) {
        if (options_.trace) options_.trace->write(clock, c);
        if (options_.onChange) options_.onChange(c);
    };
    hooks.questions = options_.questions;
    hooks.display = options_.display;
    app_ = std::make_unique<App>(game_, start, std::move(hooks));
    ++runs_;
}

void Session::frames(long long count) {
    for (long long i = 0; i < count; ++i) app_->frame();
}

void Session::restart() {
    const RunStart next = app_->carryOver();
    app_->close();
    app_.reset();
    open(next, "restart");
}

void Session::kill() {
    const RunStart next = app_->carryOver();
    app_->crash();
    app_.reset();
    open(next, "kill");
}

void Session::close() {
    if (app_) app_->close();
}

}  // namespace bd
