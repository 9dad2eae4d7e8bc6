#pragma once

#include <functional>
#include <memory>

#include "platform/media/HeadlessRenderer.h"
#include "platform/media/Texture.h"

namespace bd {

class Engine;

// The display: its size in pixels and what was last shown on it. Created with the
// engine's headless renderer, which it registers as the engine's render step; a window
// renderer registers itself over it later.
class Screen {
  public:
    static constexpr int kMaxSide = 16384;

    explicit Screen(Engine& engine);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Sides from 1 to kMaxSide; any other size is refused with a warning.
    void setSize(int width, int height);

    // A new texture of the screen's size holding the frame rendered last, so each photo
    // is the caller's own. Black, with a warning, before anything was rendered.
    std::shared_ptr<Texture> captureLastFrame();

    HeadlessRenderer& renderer() { return renderer_; }

    // A window's renderer hands the real picture to captures through this (filling the
    // texture it is given and returning true); without one the headless picture is drawn.
    using FrameReader = std::function<bool(Texture&)>;
    void setFrameReader(FrameReader reader) { frameReader_ = std::move(reader); }

  private:
    Engine& engine_;
    HeadlessRenderer renderer_;
    FrameReader frameReader_;
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace bd
