#pragma once

// The desktop window on GLFW 3: it opens the window with an OpenGL 3.3 core context,
// gathers its events (keys, the mouse, typed text, iconify, close) and the gamepads'
// state, and swaps the picture. It knows nothing of the engine: WindowDisplay hands what
// it gathered to the run.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Input.h"
#include "platform/window/KeyMap.h"

struct GLFWwindow;

namespace bd::window {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool visible = true;
    // Swap at the display's refresh; off for scenario runs, which draw as fast as they can.
    bool vsync = true;
    std::string title = "busdrive";
};

// One change of the mouse: its left button or its position, in picture pixels from the
// bottom left.
struct PointerEvent {
    bool down;
    float x, y;
};

// What happened in the window since the last poll.
struct WindowEvents {
    std::vector<PointerEvent> pointer;  // in order, so a quick click is a press and a release
    std::vector<char32_t> text;  // typed characters, as Unicode code points
    std::vector<DriveAction> actions;
    std::vector<int> keysPressed;  // GLFW key codes (Enter, Backspace ... for input fields)
    std::optional<bool> iconified;  // true: to the background, false: back
    bool closeRequested = false;
};

class WindowHost {
  public:
    // A window, or null with the reason in `error` (no display, no GL 3.3).
    static std::unique_ptr<WindowHost> open(const WindowOptions& options, std::string& error);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Takes the window's events and the controllers' state.
    WindowEvents poll();
    void swap();

    // The picture's size in pixels (it may differ from the window's on a scaled desktop).
    int width() const;
    int height() const;
    // The mouse in picture pixels from the bottom left, and its left button.
    float pointerX() const { return pointerX_; }
    float pointerY() const { return pointerY_; }
    bool pointerHeld() const { return pointerHeld_; }
    // The controls held on the keyboard and the first gamepad together.
    DriveControls drive() const;

    void setTitle(const std::string& title);
    bool closeRequested() const;
    void setVsync(bool on);

  private:
    explicit WindowHost(GLFWwindow* window);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onIconify(GLFWwindow* w, int iconified);
    static void onCursor(GLFWwindow* w, double x, double y);
    static void onButton(GLFWwindow* w, int button, int action, int mods);

    GLFWwindow* window_;
    WindowEvents pending_;
    std::unordered_map<int, double> pressedAt_;  // action keys held down: since when
    float pointerX_ = 0, pointerY_ = 0;
    bool pointerHeld_ = false;
    PadState pad_;
    bool padPresent_ = false;
    std::string title_;
};

}  // namespace bd::window
