#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace bd {

class App;

// Writes a play session down as a scenario file that replays it: first the world it
// started in (seed, zone, clock, the store's contents, the first scene), then every
// action at the frame it came in. Each line is flushed as it is written, so a session
// that crashed is recorded up to the crash. A file that cannot be written stops the
// recording with one error (error()), and play goes on.
//
// Text play records its commands as typed; a host with real input calls the others: each
// frame it runs is a frame step, and what came in before it is written before it.
class Recorder {
  public:
    explicit Recorder(const std::filesystem::path& file);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() { flushSteps(); }

    bool recording() const { return ok_; }
    // Empty while the recording goes on; otherwise why it stopped.
    const std::string& error() const { return error_; }

    // The world the session starts from; written once, before anything else.
    void begin(App& app);
    // A command as a script line would hold it.
    void command(const std::vector<std::string>& words);
    // After a restart or a kill: the new run shows its first scene at once, as play does.
    void runBegan(App& app);

    // A host's input, in the scenario commands that replay it.
    void tap(const std::string& object);
    void type(const std::string& object, const std::string& text);
    void pointer(bool down);
    void pointerAt(float x, float y);
    void axis(float value);
    void controls(const DriveControls& controls);
    void action(DriveAction action);
    void background(bool toBackground);
    // One frame of this many real seconds (the window's own clock); equal steps in a row
    // are written as one line.
    void frameStep(double seconds);

  private:
    void line(const std::string& text);
    void flushSteps();

    std::ofstream out_;
    std::filesystem::path file_;
    bool ok_ = false;
    std::string error_;
    double stepSeconds_ = 0;
    long long steps_ = 0;
    DriveControls controls_;
};

// The names `action` takes: lights, view, look-left, look-right, pause.
const char* driveActionName(DriveAction action);

}  // namespace bd

namespace bd {

class Engine;
struct Change;

// Records a run that a host with real input drives (the window): after each frame it
// writes what the frame latched (pointer, its position, the axis, the driving controls,
// actions) and the taps and edits the host delivered at its start, heard from the run's
// changes ("tap", "type"), then the frame as a frame step of its real length, then the
// app going to the background or back at its end.
class HostInputRecorder {
  public:
    explicit HostInputRecorder(Recorder& recorder) : recorder_(recorder) {}
    // Every change of the run (the session's onChange).
    void heard(const Change& change);
    // After each frame: the input the frame saw, its real length, and whether the app
    // went to the background at its end (the window was iconified) or came back.
    void afterFrame(Engine& engine, double seconds, bool inBackground);

  private:
    Recorder& recorder_;
    std::vector<std::vector<std::string>> during_;
    bool held_ = false;
    float x_ = 0, y_ = 0, axis_ = 0;
    DriveControls drive_;
    bool background_ = false;
};

}  // namespace bd
