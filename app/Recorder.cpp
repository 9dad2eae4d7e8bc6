/*
 * Turns a play session into scenario lines that replay it. Equal frames are only counted, and the
 * count is written as one line when a command, a frame of another length or the destructor flushes
 * it, so the lines keep the order in which things happened. For a host with real input, changes
 * heard during a frame are held back until the frame ends; then the input that differs from the
 * last frame, the pressed actions and the held changes are written ahead of that frame's step.
 */
#include "app/Recorder.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "app/App.h"
#include "app/PrefText.h"
#include "app/Words.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Engine.h"
#include "platform/store/PrefValue.h"

namespace bd {

namespace {
// Formats an offset as a sign, hours and minutes: -330 minutes gives "-05:30". The sign is taken
// from the whole minutes and the digits from their absolute value, so the remainder never carries
// a minus of its own. Seconds are dropped.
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

// Truncates a file already there. A failed open throws nothing: it leaves ok_ false, which turns
// every later line() into a no-op.
Recorder::Recorder(const std::filesystem::path& file) : file_(file) {
    out_.open(file, std::ios::trunc);
    ok_ = static_cast<bool>(out_);
    if (!ok_) error_ = "cannot write the recording " + file.string() + "; play goes on unrecorded";
}

void Recorder::line(const std::string& text) {
    if (!ok_) return;
    out_ << text << '\n';
    // Flushed before the stream is tested, so a failed write shows up at this line. ok_ is not set
    // again afterwards, so the first error is the one kept.
    out_.flush();
    if (!out_) {
        ok_ = false;
        error_ = "writing the recording " + file_.string() +
                 " failed; it stops here and play goes on";
    }
}

// Writes the counted frames as one line, such as "frame-step 0.02 3" for three frames of 0.02 s.
// With nothing counted it writes nothing, so it can be called before every command.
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
        line(joinWords({"pref", std::string(prefKindWord(kindOf(*value))), key, prefValueText(*value)}));
    }
    runBegan(app);
}

// Writes through line(), which does not flush: frames still counted at this point would come out
// after the start line. With no first scene in the build, no line is written.
void Recorder::runBegan(App& app) {
    const auto first = app.engine().scenes().buildName(0);
    if (first) line(joinWords({"start", *first}));
}

void Recorder::command(const std::vector<std::string>& words) {
    // The counted frames ran before this command, so they must be written before it.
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
    // Unchanged controls return before command(), so they neither add a line nor split a run of
    // equal frames.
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
    // The engine counts a frame as at most 1/3 s, so a longer stall replays the same.
    seconds = std::min(seconds, 1.0);
    // Must come before stepSeconds_ is overwritten, as the flush writes that length for all
    // counted frames. Steps of 0.02, 0.02 and 0.03 write "frame-step 0.02 2" and leave one step of
    // 0.03 counted.
    if (steps_ > 0 && seconds != stepSeconds_) flushSteps();
    stepSeconds_ = seconds;
    ++steps_;
}

}  // namespace bd

namespace bd {

void HostInputRecorder::heard(const Change& change) {
    // A key's shortcut press is the recorded key's doing: replayed, the key presses again.
    if (change.kind == "tap" && change.value.empty()) {
        during_.push_back({"tap", std::string(change.subject)});
    } else if (change.kind == "type") {
        during_.push_back({"type", std::string(change.subject), std::string(change.value)});
    }
}

void HostInputRecorder::afterFrame(Engine& engine, double seconds, bool inBackground) {
    const Input& input = engine.input();
    // What this frame latched was set before it: written before its step.
    if (input.pointerX() != x_ || input.pointerY() != y_) {
        // The position is written ahead of the press below, so a press that came with a move is
        // replayed at the new place.
        x_ = input.pointerX(), y_ = input.pointerY();
        recorder_.pointerAt(x_, y_);
    }
    if (input.pointerHeld() != held_) {
        held_ = input.pointerHeld();
        recorder_.pointer(held_);
    }
    if (input.horizontalAxis() != axis_) {
        axis_ = input.horizontalAxis();
        recorder_.axis(axis_);
    }
    if (!(input.drive() == drive_)) {
        drive_ = input.drive();
        recorder_.controls(drive_);
    }
    for (int a = 0; a < static_cast<int>(DriveAction::Count); ++a) {
        if (input.actionPressed(static_cast<DriveAction>(a))) {
            recorder_.action(static_cast<DriveAction>(a));
        }
    }
    // The host's presses and edits reach the game as host events, first thing in the
    // frame: the replay makes them just before it.
    for (const auto& words : during_) recorder_.command(words);
    during_.clear();
    recorder_.frameStep(seconds);
    // Comes after frameStep because the app left or returned at the frame's end; command() flushes
    // that step first.
    if (inBackground != background_) {
        background_ = inBackground;
        recorder_.background(inBackground);
    }
}

}  // namespace bd
