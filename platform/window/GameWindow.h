#pragma once

// The window a run of the app is shown in: the GLFW window, the GL renderer, and for each
// run attached to it the render step that draws that run's scene. Runs come and go (a
// scenario restarts the app) while the window stays. Each frame the run's render step
// takes the window's events into the engine's input, draws the camera views that go into
// textures (map views), the world, then the interface over it (InterfacePainter), and
// shows the picture.

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/window/GlRenderer.h"
#include "platform/window/InterfacePainter.h"
#include "platform/window/WindowHost.h"

namespace bd::window {

struct GameWindowOptions {
    WindowOptions window;
    // A person plays: the window's keys, mouse and gamepad drive the run. Off for watched
    // scenario runs, where the script is the player.
    bool takeInput = true;
};

class GameWindow {
  public:
    static std::unique_ptr<GameWindow> open(const GameWindowOptions& options, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // From now on the engine's frames are drawn here and its screen is this window.
    void attach(Engine& engine);
    // Before the engine goes: it gets its headless render step back.
    void detach(Engine& engine);

    // Waits, taking events, while the window is iconified (the app is in the background).
    void waitWhileIconified();
    bool iconified() const { return iconified_; }
    bool closeRequested() const { return host_->closeRequested(); }
    void setTitle(const std::string& title) { host_->setTitle(title); }

    // Where the last frame's time went, in seconds: taking the input, gathering the scene and
    // handing it to GL (the submission), and the swap, which waits for the picture.
    double submitSeconds() const { return submitSeconds_; }
    double presentSeconds() const { return presentSeconds_; }
    // Parts of the submission: gathering the scene into frames, and the copy of the picture
    // to the window (where a software GL waits for its rasteriser to finish the picture).
    double gatherSeconds() const { return gatherSeconds_; }
    double finishSeconds() const { return finishSeconds_; }

    WindowHost& host() { return *host_; }
    gl::GlRenderer& renderer() { return *renderer_; }

  private:
    class Step;
    GameWindow(std::unique_ptr<WindowHost> host, const GameWindowOptions& options);
    void drawFrame(Engine& engine);
    void takeInput(Engine& engine, const WindowEvents& events);

    std::unique_ptr<WindowHost> host_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    std::unique_ptr<Step> step_;
    std::unique_ptr<InterfacePainter> painter_;
    DriveControls sentDrive_;
    bool releasePointer_ = false;
    GameWindowOptions options_;
    bool iconified_ = false;
    double submitSeconds_ = 0, presentSeconds_ = 0, gatherSeconds_ = 0, finishSeconds_ = 0;
};

}  // namespace bd::window
