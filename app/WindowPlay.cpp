#include "app/WindowPlay.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/Recorder.h"
#include "app/Session.h"
#include "app/TextPlay.h"
#include "platform/media/Screen.h"

#if BUSDRIVE_HAS_WINDOW
#include "app/GameSound.h"
#include "platform/window/FramePacer.h"
#include "platform/window/GameWindow.h"
#endif

namespace bd {

std::optional<WindowSettings> parseWindowSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto side = [](std::string_view digits) -> std::optional<int> {
        int v = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
            digits.front() == '-' || digits.front() == '+' || v < 1 || v > Screen::kMaxSide)
            return std::nullopt;
        return v;
    };
    const auto w = side(text.substr(0, x)), h = side(text.substr(x + 1));
    if (!w || !h) return std::nullopt;
    WindowSettings s;
    s.width = *w, s.height = *h;
    return s;
}

bool muteFromEnvironment() {
    const char* v = std::getenv("BUSDRIVE_MUTE");
    return v && *v && std::string_view(v) != "0";
}

bool displayPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

#if BUSDRIVE_HAS_WINDOW

bool windowPlayBuilt() {
    return true;
}

namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Keeps frames to real time: each waits until the one before has had its real length. A
// frame that drew late does not make the next ones rush to catch up.
class RealPace {
  public:
    void keep(double seconds) {
        const double now = steadySeconds();
        if (due_ > now) {
            std::this_thread::sleep_for(std::chrono::duration<double>(due_ - now));
        } else {
            due_ = now;
        }
        due_ += seconds;
    }

  private:
    double due_ = 0;
};

// A watched run heard: the window's render step, then the sound's update, each frame kept
// to the real time it stands for, so the picture goes with the sound as in window play.
class HeardFrames : public RenderStep {
  public:
    HeardFrames(Engine& engine, std::unique_ptr<AudioOutput> sound)
        : engine_(engine), drawn_(engine.renderStep()), sound_(std::move(sound)) {
        engine.setRenderStep(this);
    }
    void render() override {
        if (drawn_) drawn_->render();
        sound_->update();
        pace_.keep(ticksToSeconds(engine_.clock().realStepTicks()));
    }
    // Before the run goes: the sound first, since it plays the run's sources.
    void giveBack() {
        sound_.reset();
        engine_.setRenderStep(drawn_);
    }

  private:
    Engine& engine_;
    RenderStep* drawn_;
    std::unique_ptr<AudioOutput> sound_;
    RealPace pace_;
};

class WindowDisplay : public Display {
  public:
    // realSpeed: recorded frames are shown at the pace they were played (window play paces
    // its own frames and leaves it off). soundFolder: each run attached is heard, with its
    // clips kept there; empty for none.
    WindowDisplay(std::unique_ptr<window::GameWindow> w, bool realSpeed,
                  std::filesystem::path soundFolder = {})
        : window_(std::move(w)), realSpeed_(realSpeed), soundFolder_(std::move(soundFolder)) {}
    void attach(Engine& engine) override {
        window_->attach(engine);
        if (soundFolder_.empty()) return;
        // Without a sound card (one warning) nothing is heard: the frames run as when muted.
        auto sound = openGameSound(engine, soundFolder_);
        if (sound->isOpen()) heard_ = std::make_unique<HeardFrames>(engine, std::move(sound));
    }
    void detach(Engine& engine) override {
        if (heard_) heard_->giveBack();
        heard_.reset();
        window_->detach(engine);
    }
    void beforeRealFrame(double seconds) override {
        // A heard run keeps every frame to real time already.
        if (realSpeed_ && !heard_) pace_.keep(seconds);
    }
    window::GameWindow& window() { return *window_; }

  private:
    std::unique_ptr<window::GameWindow> window_;
    bool realSpeed_;
    std::filesystem::path soundFolder_;
    std::unique_ptr<HeardFrames> heard_;
    RealPace pace_;
};

window::GameWindowOptions windowOptions(const WindowSettings& s, bool realTime) {
    window::GameWindowOptions o;
    o.window.width = s.width;
    o.window.height = s.height;
    o.window.fullscreen = s.fullscreen;
    o.window.vsync = realTime;
    o.takeInput = realTime;
    return o;
}

}  // namespace

std::unique_ptr<Display> openWatchWindow(const WindowSettings& settings,
                                         const std::filesystem::path& soundFolder,
                                         std::string& error) {
    auto w = window::GameWindow::open(windowOptions(settings, false), error);
    if (!w) return nullptr;
    w->setTitle("busdrive (scenario run)");
    // Sound cannot be played faster than it is: a fast watch is silent.
    const bool heard = !settings.mute && !settings.fast;
    return std::make_unique<WindowDisplay>(std::move(w), !settings.fast,
                                           heard ? soundFolder : std::filesystem::path());
}

bool playWindow(const GameSetup& game, const WindowPlayOptions& options, std::string& error) {
    auto opened = window::GameWindow::open(windowOptions(options.window, true), error);
    if (!opened) return false;
    WindowDisplay display(std::move(opened), false);
    window::GameWindow& w = display.window();

    Session::Options so;
    so.start = playerStart(options.dataFolder);
    so.trace = options.trace;
    so.label = "play";
    so.display = &display;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<HostInputRecorder> input;
    if (!options.record.empty()) {
        recorder = std::make_unique<Recorder>(options.record);
        input = std::make_unique<HostInputRecorder>(*recorder);
    }
    if (input || options.log) {
        so.onChange = [&input, log = options.log](const Change& c) {
            if (input) input->heard(c);
            if (log && c.kind == "log" && c.subject != "info") {
                *log << "busdrive: [" << c.subject << "] " << c.value << '\n' << std::flush;
            }
        };
    }
    Session session(game, std::move(so));
    App& app = session.app();
    if (recorder) recorder->begin(app);
    app.start();
    std::unique_ptr<AudioOutput> sound;
    if (!options.window.mute) sound = openGameSound(app.engine(), options.dataFolder);

    window::FramePacer pacer(60);
    const std::string problem = app.storeProblem();
    const auto title = [&] {
        std::string t = problem.empty() ? "busdrive" : "busdrive - progress is not saved: " + problem;
        if (recorder && !recorder->recording()) t += " - " + recorder->error();
        return t;
    };
    w.setTitle(title());
    bool recording = recorder && recorder->recording();
    while (!w.closeRequested() && !app.engine().application().quitRequested()) {
        const double step = pacer.beginFrame(steadySeconds());
        app.frameOf(secondsToTicks(step > 0 ? step : pacer.period()));
        if (sound) sound->update();
        if (input) input->afterFrame(app.engine(), step > 0 ? step : pacer.period(), w.iconified());
        // A recording that stopped says so where the player looks, once.
        if (recording && !recorder->recording()) {
            recording = false;
            w.setTitle(title());
        }
        if (w.iconified()) {
            if (sound) sound->setPaused(true);
            w.waitWhileIconified();
            if (sound) sound->setPaused(false);
            pacer.resume(steadySeconds());
            continue;
        }
        const double rest = pacer.sleepAfter(steadySeconds());
        if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }
    sound.reset();  // it plays the run's sources: it goes first
    session.close();
    return true;
}

#else

bool windowPlayBuilt() {
    return false;
}

std::unique_ptr<Display> openWatchWindow(const WindowSettings&, const std::filesystem::path&,
                                         std::string& error) {
    error = "this busdrive was built without window play (GLFW, libepoxy or OpenAL missing)";
    return nullptr;
}

bool playWindow(const GameSetup&, const WindowPlayOptions&, std::string& error) {
    error = "this busdrive was built without window play (GLFW, libepoxy or OpenAL missing)";
    return false;
}

#endif

}  // namespace bd
