#include "app/Recorder.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/App.h"
#include "app/PrefText.h"
#include "app/Words.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PrefValue.h"

namespace bd {

namespace {
std::string zoneText(std::int64_t offsetTicks) {
    const std::int64_t minutes = offsetTicks / (60 * calendar::kTicksPerSecond);
    const std::int64_t a = minutes < 0 ? -minutes : minutes;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02lld:%02lld", minutes < 0 ? '-' : '+',
                  static_cast<long long>(a / 60), static_cast<long long>(a % 60));
    return buf;
}

}  // namespace

const char* driveActionName(DriveAction action) {
    switch (action) {
        case DriveAction::ToggleLights:
            return "lights";
        case DriveAction::ToggleView:
            return "view";
        case DriveAction::LookLeft:
            return "look-left";
        case DriveAction::LookRight:
            return "look-right";
        case DriveAction::Pause:
        case DriveAction::Count:
            break;
    }
    return "pause";
}

Recorder::Recorder(const std::filesystem::path& file) : file_(file) {
    out_.open(file, std::ios::trunc);
    ok_ = static_cast<bool>(out_);
    if (!ok_) error_ = "cannot write the recording " + file.string() + "; play goes on unrecorded";
}

void Recorder::line(const std::string& text) {
    if (!ok_) return;
    out_ << text << '\n';
    out_.flush();
    if (!out_) {
        ok_ = false;
        error_ = "writing the recording " + file_.string() +
                 " failed; it stops here and play goes on";
    }
}

void Recorder::flushSteps() {
    if (steps_ == 0) return;
    const long long n = steps_;
    steps_ = 0;
    line(joinWords({"frame-step", formatDouble(stepSeconds_), std::to_string(n)}));
}

void Recorder::begin(App& app) {
    line("# A recorded play session: busdrive run replays it.");
    line(joinWords({"seed", std::to_string(app.carryOver().seed)}));
    SettableLocalClock& clock = app.localClock();
    const std::int64_t utc = clock.utcNowTicks();
    line(joinWords({"zone", zoneText(clock.offsetTicksAt(utc))}));
    line(joinWords({"clock", calendar::formatIso(calendar::fromTicks(clock.localNowTicks()))}));
    // Sorted, so that two recordings of one store read the same.
    std::map<std::string, const PrefValue*> sorted;
    for (const auto& [key, value] : app.store().values()) sorted[key] = &value;
    for (const auto& [key, value] : sorted) {
        line(joinWords({"pref", prefKindWord(kindOf(*value)), key, prefValueText(*value)}));
    }
    runBegan(app);
}

void Recorder::runBegan(App& app) {
    const auto first = app.engine().scenes().buildName(0);
    if (first) line(joinWords({"start", *first}));
}

void Recorder::command(const std::vector<std::string>& words) {
    flushSteps();
    line(joinWords(words));
}

void Recorder::tap(const std::string& object) {
    command({"tap", object});
}

void Recorder::type(const std::string& object, const std::string& text) {
    command({"type", object, text});
}

void Recorder::pointer(bool down) {
    command({"pointer", down ? "down" : "up"});
}

void Recorder::pointerAt(float x, float y) {
    command({"pointer-at", formatFloat(x), formatFloat(y)});
}

void Recorder::axis(float value) {
    command({"pointer-move", formatFloat(value)});
}

void Recorder::controls(const DriveControls& c) {
    if (c == controls_) return;
    controls_ = c;
    command({"controls", formatFloat(c.throttle), formatFloat(c.brake), formatFloat(c.steer),
             formatFloat(c.handbrake), c.horn ? "horn" : "no-horn"});
}

void Recorder::action(DriveAction a) {
    command({"action", driveActionName(a)});
}

void Recorder::background(bool toBackground) {
    command({toBackground ? "background" : "foreground"});
}

void Recorder::frameStep(double seconds) {
    if (steps_ > 0 && seconds != stepSeconds_) flushSteps();
    stepSeconds_ = seconds;
    ++steps_;
}

}  // namespace bd
