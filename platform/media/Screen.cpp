#include "platform/media/Screen.h"

#include <string>

#include "platform/core/Engine.h"

namespace bd {

Screen::Screen(Engine& engine) : engine_(engine), renderer_(engine) {
    engine.setRenderStep(&renderer_);
    // Created on first use, perhaps mid-run: the frames already run were rendered all the
    // same (the picture is drawn at capture time), so they count.
    if (engine.clock().frame() > 0) renderer_.render();
}

void Screen::setSize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        engine_.log().warning("Screen size " + std::to_string(width) + "x" +
                              std::to_string(height) + " refused, kept " + std::to_string(width_) +
                              "x" + std::to_string(height_));
        return;
    }
    width_ = width;
    height_ = height;
}

std::shared_ptr<Texture> Screen::captureLastFrame() {
    auto photo = std::make_shared<Texture>("ScreenCapture", width_, height_);
    if (!renderer_.hasRendered()) {
        engine_.log().warning("Screen captured before the first frame was rendered");
        return photo;
    }
    if (frameReader_ && frameReader_(*photo)) return photo;
    renderer_.draw(*photo);
    return photo;
}

}  // namespace bd
