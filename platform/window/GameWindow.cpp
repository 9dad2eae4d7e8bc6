#include "platform/window/GameWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Screen.h"
#include "platform/media/Texture.h"
#include "platform/window/RenderFrame.h"

namespace bd::window {

// The render step of one attached run.
class GameWindow::Step : public RenderStep {
  public:
    Step(GameWindow& window, Engine& engine) : window_(window), engine_(engine) {}
    void render() override { window_.drawFrame(engine_); }
    Engine& engine() { return engine_; }

  private:
    GameWindow& window_;
    Engine& engine_;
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

void GameWindow::drawFrame(Engine& engine) {
    const WindowEvents events = host_->poll();
    if (events.iconified) {
        iconified_ = *events.iconified;
        if (options_.takeInput) engine.queueAppPause(*events.iconified);
    }
    if (options_.takeInput) {
        Input& input = engine.input();
        input.setPointerPosition(host_->pointerX(), host_->pointerY());
        input.setPointer(host_->pointerHeld());
        const DriveControls drive = host_->drive();
        input.setDrive(drive);
        input.setHorizontalAxis(drive.steer);
        for (DriveAction a : events.actions) input.pressAction(a);
    }

    Screen& screen = engine.service<Screen>();
    // The headless step keeps count of the frames rendered, which the capture checks.
    screen.renderer().render();
    const int w = host_->width(), h = host_->height();
    if (w <= 0 || h <= 0) return;  // iconified: nothing to draw into
    if (w != screen.width() || h != screen.height()) screen.setSize(w, h);

    renderer_->beginScreen(w, h);
    // Views into textures first (map views), so the screen shows this frame's.
    for (const Camera* c : engine.findObjectsOfType<Camera>()) {
        if (!c->enabled || !c->targetTexture) continue;
        Texture& target = *c->targetTexture;
        const float aspect =
            target.height > 0 ? static_cast<float>(target.width) / static_cast<float>(target.height) : 1;
        renderer_->drawIntoTexture(gl::gatherFrame(engine, c, aspect), target);
    }

    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    renderer_->drawWorld(gl::gatherFrame(engine, gl::screenCamera(engine), aspect), w, h);
    if (overlay_) {
        overlay_({engine, w, h, host_->pointerX(), host_->pointerY(), host_->pointerHeld(),
                  events.text, events.keysPressed});
    }
    renderer_->present(w, h);
    host_->swap();
    renderer_->endFrame();
}

}  // namespace bd::window
