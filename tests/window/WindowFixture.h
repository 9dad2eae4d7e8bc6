#pragma once

// libepoxy before GLFW, which then leaves out its own GL header.
#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/window/InterfacePainter.h"

#include <stb/stb_image_write.h>

namespace bd::test {

// A hidden window with a GL context (under Xvfb in CI), an engine with one test scene and
// the interface painter over a grey "world", and the framebuffer read back.
class WindowFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    void SetUp() override {
        // GLFW stays initialised for the rest of the process: the GL driver it loads then
        // stays loaded, and what the driver keeps for itself is known by its library's name
        // (LeakSuppressions.cpp) instead of an unloaded module's.
        static const bool initialised = glfwInit() == GLFW_TRUE;
        ASSERT_TRUE(initialised) << "no display: the window tests run under Xvfb";
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        window_ = glfwCreateWindow(kWidth, kHeight, "busdrive test", nullptr, nullptr);
        ASSERT_NE(window_, nullptr) << "no GL 3.3 context";
        glfwMakeContextCurrent(window_);
        glfwGetFramebufferSize(window_, &width, &height);
    }
    void TearDown() override {
        painter.reset();
        if (window_) glfwDestroyWindow(window_);
    }

    void start(SceneBuilder builder) {
        engine.scenes().addToBuild("Test", std::move(builder));
        engine.start();
        painter = std::make_unique<InterfacePainter>(engine);
    }
    // One frame of the engine, then the world's stand-in and the interface drawn.
    void frame() {
        host.runFrames(1);
        draw();
    }
    void draw() {
        glViewport(0, 0, width, height);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter->paint(width, height);
        glFinish();
    }
    // RGB of the framebuffer, rows from the bottom.
    std::vector<std::uint8_t> pixels() const {
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }
    // With BUSDRIVE_SCREENSHOTS set to a folder, the picture drawn last is written there
    // as NAME.png, to look at.
    void screenshot(const std::string& name) const {
        const char* folder = std::getenv("BUSDRIVE_SCREENSHOTS");
        if (!folder || !*folder) return;
        const std::string path = std::string(folder) + "/" + name + ".png";
        stbi_flip_vertically_on_write(1);
        stbi_write_png(path.c_str(), width, height, 3, pixels().data(), width * 3);
    }
    void tap(float x, float y) {
        painter->pointer(true, x, y);
        painter->pointer(false, x, y);
        frame();
    }

    Engine engine;
    HeadlessHost host{engine, 60};
    std::unique_ptr<InterfacePainter> painter;
    int width = kWidth, height = kHeight;

  private:
    GLFWwindow* window_ = nullptr;
};

// The share of pixels in a region (x0,y0 to x1,y1, from the bottom left) that pass a test.
template <class F>
double shareOf(const std::vector<std::uint8_t>& rgb, int width, int x0, int y0, int x1, int y1,
               F test) {
    long hits = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            hits += test(p[0], p[1], p[2]) ? 1 : 0;
            ++all;
        }
    }
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0;
}

}  // namespace bd::test
