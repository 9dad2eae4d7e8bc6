#include "platform/window/GameWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <optional>

#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Screen.h"
#include "platform/media/Texture.h"
#include "platform/window/RenderFrame.h"

namespace bd::window {

// The render step of one attached run.
class GameWindow::Step : public RenderStep {
  public:
    Step(GameWindow& window, Engine& engine) : window_(window), engine_(engine), gatherer_(engine) {}
    void render() override { window_.drawFrame(engine_); }
    Engine& engine() { return engine_; }
    gl::FrameGatherer& gatherer() { return gatherer_; }

  private:
    GameWindow& window_;
    Engine& engine_;
    gl::FrameGatherer gatherer_;
};

std::unique_ptr<GameWindow> GameWindow::open(const GameWindowOptions& options,
                                             std::string& error) {
    auto host = WindowHost::open(options.window, error);
    if (!host) return nullptr;
    std::unique_ptr<GameWindow> w(new GameWindow(std::move(host), options));
    if (!w->renderer_->ready()) {
        error = "the renderer cannot start: " + w->renderer_->problem();
        return nullptr;
    }
    return w;
}

GameWindow::GameWindow(std::unique_ptr<WindowHost> host, const GameWindowOptions& options)
    : host_(std::move(host)), renderer_(std::make_unique<gl::GlRenderer>()), options_(options) {}

GameWindow::~GameWindow() {
    // The GL objects go while their context still exists.
    renderer_.reset();
    host_.reset();
}

void GameWindow::attach(Engine& engine) {
    step_ = std::make_unique<Step>(*this, engine);
    painter_ = std::make_unique<InterfacePainter>(engine);
    sentDrive_ = {};
    releasePointer_ = false;
    Screen& screen = engine.service<Screen>();
    if (host_->width() > 0 && host_->height() > 0) screen.setSize(host_->width(), host_->height());
    screen.setFrameReader([this](Texture& out) { return renderer_->readScreen(out); });
    engine.setRenderStep(step_.get());
}

void GameWindow::detach(Engine& engine) {
    if (!step_ || &step_->engine() != &engine) return;
    Screen& screen = engine.service<Screen>();
    screen.setFrameReader(nullptr);
    engine.setRenderStep(&screen.renderer());
    painter_.reset();
    step_.reset();
}

void GameWindow::waitWhileIconified() {
    while (iconified_ && !host_->closeRequested()) {
        glfwWaitEventsTimeout(0.25);
        // The events wait in the host for the next frame's poll; only the state is read here.
        if (glfwGetWindowAttrib(glfwGetCurrentContext(), GLFW_ICONIFIED) == GLFW_FALSE)
            iconified_ = false;
    }
}

namespace {
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) return;  // a lone surrogate is no character
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<InterfacePainter::Key> editingKey(int key) {
    switch (key) {
        case GLFW_KEY_BACKSPACE:
            return InterfacePainter::Key::Backspace;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return InterfacePainter::Key::Enter;
        case GLFW_KEY_ESCAPE:
            return InterfacePainter::Key::Escape;
        default:
            return std::nullopt;
    }
}
}  // namespace

// The window's input into the run: the mouse to the widgets (every press, release and
// move, in order) and to the engine's pointer, typed text and editing keys to the input
// field that has the keyboard, the driving controls and one-shot actions to the engine.
// While a field has the keyboard, keys type instead of driving.
void GameWindow::takeInput(Engine& engine, const WindowEvents& events) {
    Input& input = engine.input();
    const bool typing = painter_->wantsKeyboard();
    for (const PointerEvent& p : events.pointer) painter_->pointer(p.down, p.x, p.y);
    std::string typed;
    for (char32_t c : events.text) appendUtf8(typed, c);
    if (!typed.empty()) painter_->typeText(typed);
    if (typing) {
        for (int k : events.keysPressed) {
            if (auto key = editingKey(k)) painter_->key(*key);
        }
    }

    input.setPointerPosition(host_->pointerX(), host_->pointerY());
    // A click quicker than a frame is held for one frame, so the game sees it.
    bool pressedNow = false;
    for (const PointerEvent& p : events.pointer) pressedNow = pressedNow || p.down;
    if (releasePointer_) {
        input.setPointer(host_->pointerHeld());
        releasePointer_ = false;
    } else if (pressedNow && !host_->pointerHeld()) {
        input.setPointer(true);
        releasePointer_ = true;
    } else {
        input.setPointer(host_->pointerHeld());
    }

    // The keys' controls are sent when they change, so the on-screen controls the
    // interface feeds are not overwritten every frame.
    const DriveControls drive = typing ? DriveControls{} : host_->drive();
    if (!(drive == sentDrive_)) {
        input.setDrive(drive);
        input.setHorizontalAxis(drive.steer);
        sentDrive_ = drive;
    }
    if (!typing) {
        for (DriveAction a : events.actions) input.pressAction(a);
    }
}

namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void GameWindow::drawFrame(Engine& engine) {
    const double began = steadySeconds();
    const WindowEvents events = host_->poll();
    if (events.iconified) {
        iconified_ = *events.iconified;
        if (options_.takeInput) engine.queueAppPause(*events.iconified);
    }
    if (options_.takeInput) takeInput(engine, events);

    Screen& screen = engine.service<Screen>();
    // The headless step keeps count of the frames rendered, which the capture checks.
    screen.renderer().render();
    const int w = host_->width(), h = host_->height();
    if (w <= 0 || h <= 0) return;  // iconified: nothing to draw into
    if (w != screen.width() || h != screen.height()) screen.setSize(w, h);

    renderer_->beginScreen(w, h);
    gatherSeconds_ = 0;
    gl::FrameGatherer& gatherer = step_->gatherer();
    auto gather = [&](const Camera* c, float aspect) -> const gl::RenderFrame& {
        const double t = steadySeconds();
        const gl::RenderFrame& frame = gatherer.gather(c, aspect);
        gatherSeconds_ += steadySeconds() - t;
        return frame;
    };
    // Views into textures first (map views), so the screen shows this frame's.
    for (const Camera* c : gatherer.cameras()) {
        if (!c->enabled || !c->targetTexture) continue;
        Texture& target = *c->targetTexture;
        const float aspect = target.height > 0 ? static_cast<float>(target.width) /
                                                     static_cast<float>(target.height)
                                               : 1;
        renderer_->drawIntoTexture(gather(c, aspect), target);
    }
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    renderer_->drawWorld(gather(gatherer.screenCamera(), aspect), w, h);
    painter_->paint(w, h);
    const double painted = steadySeconds();
    renderer_->present(w, h);
    const double submitted = steadySeconds();
    finishSeconds_ = submitted - painted;
    host_->swap();
    renderer_->endFrame();
    submitSeconds_ = submitted - began;
    presentSeconds_ = steadySeconds() - submitted;
}

}  // namespace bd::window
