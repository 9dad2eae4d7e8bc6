/*
 * Collects what GLFW's callbacks report into one batch that the caller takes with poll(). open()
 * initialises GLFW, creates the window and makes its context current before it builds the host.
 * The constructor stores the host in the window's user pointer; the static callbacks find it there
 * and add to pending_ while poll() processes events. drive() does not use that batch: it reads the
 * keys' present state and the pad state kept by the last poll().
 */
#include "platform/window/WindowHost.h"

#include <epoxy/gl.h>
// GLFW after the GL loader, and without a GL header of its own.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdlib>

namespace bd::window {

namespace {
// GLFW is initialised once for the process and reports its errors here.
std::string& lastGlfwError() {
    static std::string text;
    return text;
}

bool initGlfw() {
    // Runs once, and a failure is remembered too, so later calls do not try again. The error
    // callback is set before glfwInit() so that the reason for a failure reaches open().
    static const bool ok = [] {
        glfwSetErrorCallback([](int, const char* text) { lastGlfwError() = text ? text : ""; });
        // Not terminated at exit: the GL driver stays loaded until the process ends, as
        // the system cleans up after it anyway.
        return glfwInit() == GLFW_TRUE;
    }();
    return ok;
}

WindowHost* hostOf(GLFWwindow* w) {
    return static_cast<WindowHost*>(glfwGetWindowUserPointer(w));
}
}  // namespace

std::unique_ptr<WindowHost> WindowHost::open(const WindowOptions& options, std::string& error) {
    if (!initGlfw()) {
        error = "no display for a window (" + lastGlfwError() + ")";
        return nullptr;
    }
    // Hints persist from one window to the next, so they start from the defaults here.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    // With no primary monitor this stays null, and a window of the given size opens instead. Full
    // screen takes the monitor's present mode, so the resolution does not change.
    GLFWmonitor* monitor = options.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    int width = options.width, height = options.height;
    if (monitor) {
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            width = mode->width, height = mode->height;
        }
    }
    GLFWwindow* w = glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
    if (!w) {
        error = "cannot open a window with OpenGL 3.3 (" + lastGlfwError() + ")";
        return nullptr;
    }
    glfwMakeContextCurrent(w);
    std::unique_ptr<WindowHost> host(new WindowHost(w));
    host->title_ = options.title;
    // The swap interval belongs to the current context, so this has to follow
    // glfwMakeContextCurrent().
    host->setVsync(options.vsync);
    return host;
}

WindowHost::WindowHost(GLFWwindow* window) : window_(window) {
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, onKey);
    glfwSetCharCallback(window_, onChar);
    glfwSetWindowIconifyCallback(window_, onIconify);
    glfwSetCursorPosCallback(window_, onCursor);
    glfwSetMouseButtonCallback(window_, onButton);
}

WindowHost::~WindowHost() {
    glfwDestroyWindow(window_);
}

// Only keys with an action are timed: pressed at 10.0 s and released at 10.3 s, one gives
// actionOnRelease() 0.3 s. Auto-repeat is neither press nor release and is dropped.
void WindowHost::onKey(GLFWwindow* w, int key, int, int action, int) {
    WindowHost& h = *hostOf(w);
    if (action == GLFW_RELEASE) {
        const auto down = h.pressedAt_.find(key);
        if (down == h.pressedAt_.end()) return;
        if (auto a = actionOnRelease(key, glfwGetTime() - down->second)) h.pending_.actions.push_back(*a);
        h.pressedAt_.erase(down);
        return;
    }
    if (action != GLFW_PRESS) return;
    h.pending_.keysPressed.push_back(key);
    if (auto a = actionForKey(key)) {
        h.pending_.actions.push_back(*a);
        h.pressedAt_[key] = glfwGetTime();
    }
}

void WindowHost::onChar(GLFWwindow* w, unsigned int codepoint) {
    hostOf(w)->pending_.text.push_back(static_cast<char32_t>(codepoint));
}

void WindowHost::onIconify(GLFWwindow* w, int iconified) {
    hostOf(w)->pending_.iconified = iconified == GLFW_TRUE;
}

void WindowHost::onCursor(GLFWwindow* w, double x, double y) {
    WindowHost& h = *hostOf(w);
    // Window coordinates from the top left to picture pixels from the bottom left.
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(w, &ww, &wh);
    glfwGetFramebufferSize(w, &fw, &fh);
    // A 1280x720 window with a 2560x1440 framebuffer scales by 2, so the cursor at (100, 50)
    // becomes (200, 1340). A zero size falls back to 1 to avoid dividing by it.
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
    const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    h.pointerX_ = static_cast<float>(x * sx);
    h.pointerY_ = static_cast<float>(fh - y * sy);
    h.pending_.pointer.push_back({h.pointerHeld_, h.pointerX_, h.pointerY_});
}

void WindowHost::onButton(GLFWwindow* w, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    WindowHost& h = *hostOf(w);
    h.pointerHeld_ = action == GLFW_PRESS;
    // GLFW gives no position with a button, so the last one from onCursor() is used.
    h.pending_.pointer.push_back({h.pointerHeld_, h.pointerX_, h.pointerY_});
}

WindowEvents WindowHost::poll() {
    glfwPollEvents();
    // Copied before pad_ is overwritten, as padActions() compares the two states.
    const PadState before = pad_;
    GLFWgamepadstate state;
    padPresent_ = glfwJoystickIsGamepad(GLFW_JOYSTICK_1) && glfwGetGamepadState(GLFW_JOYSTICK_1, &state);
    if (padPresent_) {
        for (std::size_t i = 0; i < pad_.axes.size(); ++i) pad_.axes[i] = state.axes[i];
        for (std::size_t i = 0; i < pad_.buttons.size(); ++i) pad_.buttons[i] = state.buttons[i];
        for (DriveAction a : padActions(before, pad_)) pending_.actions.push_back(a);
    } else {
        // A pad that comes back is compared with the default state, not with its last readings.
        pad_ = {};
    }
    pending_.closeRequested = glfwWindowShouldClose(window_) == GLFW_TRUE;
    WindowEvents out = std::move(pending_);
    // A moved-from optional still holds a value, so without this reset an old iconify change would
    // be reported again at the next poll.
    pending_ = {};
    return out;
}

DriveControls WindowHost::drive() const {
    const HeldKeys keys = heldKeysFrom(
        [](int key, void* w) {
            return glfwGetKey(static_cast<GLFWwindow*>(w), key) == GLFW_PRESS;
        },
        window_);
    const DriveControls fromKeys = controlsFromKeys(keys);
    return padPresent_ ? combined(fromKeys, controlsFromPad(pad_)) : fromKeys;
}

void WindowHost::swap() {
    glfwSwapBuffers(window_);
}

int WindowHost::width() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}

int WindowHost::height() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}

void WindowHost::setTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    glfwSetWindowTitle(window_, title.c_str());
}

bool WindowHost::closeRequested() const {
    return glfwWindowShouldClose(window_) == GLFW_TRUE;
}

void WindowHost::setVsync(bool on) {
    glfwSwapInterval(on ? 1 : 0);
}

}  // namespace bd::window
