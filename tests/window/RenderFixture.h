#pragma once

// A small hidden window shared by the tests of a suite, and an engine per test whose
// frames are drawn in it. Where no window can open (no display), the tests say so and
// are skipped; CI runs them under Xvfb.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Screen.h"
#include "platform/media/Texture.h"
#include "platform/window/GameWindow.h"

namespace bd::test {

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    static void SetUpTestSuite() {
        window::GameWindowOptions o;
        o.window.width = kWidth;
        o.window.height = kHeight;
        o.window.visible = false;
        o.window.vsync = false;
        o.takeInput = false;
        std::string error;
        shared() = window::GameWindow::open(o, error);
        if (!shared()) problem() = error;
    }
    static void TearDownTestSuite() { shared().reset(); }

    void SetUp() override {
        if (!shared()) GTEST_SKIP() << "no window: " << problem();
    }
    void TearDown() override {
        if (shared() && attached_) shared()->detach(engine);
    }

    // Builds the test's scene and runs one frame in the window.
    void show(SceneBuilder builder) {
        engine.scenes().addToBuild("Test", std::move(builder));
        engine.start();
        shared()->attach(engine);
        attached_ = true;
        host.runFrames(1);
    }
    void frames(int n) { host.runFrames(n); }
    std::shared_ptr<Texture> picture() { return engine.service<Screen>().captureLastFrame(); }
    window::GameWindow& window() { return *shared(); }

    static std::unique_ptr<window::GameWindow>& shared() {
        static std::unique_ptr<window::GameWindow> w;
        return w;
    }
    static std::string& problem() {
        static std::string p;
        return p;
    }

    Engine engine;
    HeadlessHost host{engine, 60};

  private:
    bool attached_ = false;
};

// The mean colour of a rectangle of the picture (clipped to it), 0 to 255 a channel.
struct Mean {
    double r = 0, g = 0, b = 0;
};
inline Mean meanOf(const Texture& t, int x0, int y0, int w, int h) {
    Mean m;
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y0 + h, t.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x0 + w, t.width); ++x) {
            const auto p = t.pixel(x, y);
            m.r += p[0], m.g += p[1], m.b += p[2];
            ++n;
        }
    }
    if (n > 0) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

}  // namespace bd::test
