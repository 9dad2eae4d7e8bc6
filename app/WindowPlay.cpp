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

class WindowDisplay : public Display {
  public:
    // realSpeed: recorded frames are shown at the pace they were played (window play paces
    // its own frames and leaves it off).
    WindowDisplay(std::unique_ptr<window::GameWindow> w, bool realSpeed)
        : window_(std::move(w)), realSpeed_(realSpeed) {}
    void attach(Engine& engine) override { window_->attach(engine); }
    void detach(Engine& engine) override { window_->detach(engine); }
    void beforeRealFrame(double seconds) override {
        if (!realSpeed_) return;
        const double now = steadySeconds();
        // A frame that drew late does not make the next ones rush to catch up.
        if (due_ > now) {
            std::this_thread::sleep_for(std::chrono::duration<double>(due_ - now));
        } else {
            due_ = now;
        }
        due_ += seconds;
    }
    window::GameWindow& window() { return *window_; }

  private:
    std::unique_ptr<window::GameWindow> window_;
    bool realSpeed_;
    double due_ = 0;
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

std::unique_ptr<Display> openWatchWindow(const WindowSettings& settings, std::string& error) {
    auto w = window::GameWindow::open(windowOptions(settings, false), error);
    if (!w) return nullptr;
    w->setTitle("busdrive (scenario run)");
    return std::make_unique<WindowDisplay>(std::move(w), !settings.fast);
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
        so.onChange = [&input](const Change& c) { input->heard(c); };
    }
    Session session(game, std::move(so));
    App& app = session.app();
    if (recorder) recorder->begin(app);
    app.start();
    // Heard only here, where frames keep to real time as the sound does.
    auto sound = openGameSound(app.engine(), options.dataFolder);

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
        sound->update();
        if (input) input->afterFrame(app.engine(), step > 0 ? step : pacer.period(), w.iconified());
        // A recording that stopped says so where the player looks, once.
        if (recording && !recorder->recording()) {
            recording = false;
            w.setTitle(title());
        }
        if (w.iconified()) {
            sound->setPaused(true);
            w.waitWhileIconified();
            sound->setPaused(false);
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

std::unique_ptr<Display> openWatchWindow(const WindowSettings&, std::string& error) {
    error = "this busdrive was built without window play (GLFW, libepoxy or OpenAL missing)";
    return nullptr;
}

bool playWindow(const GameSetup&, const WindowPlayOptions&, std::string& error) {
    error = "this busdrive was built without window play (GLFW, libepoxy or OpenAL missing)";
    return false;
}

#endif

}  // namespace bd
