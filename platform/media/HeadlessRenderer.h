#pragma once

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/media/Texture.h"

namespace bd {

// The renderer of a run without a window. Drawing a frame nobody looks at would cost
// every frame for nothing, so render() only notes that a frame was rendered and the
// picture is drawn when a capture asks for it, from the scene as it stands then. A
// capture from an end-of-frame wait therefore sees exactly the frame just rendered.
//
// The picture: black, then the world seen by the screen's camera (sky from the sky
// material or the camera's background, ground in the ambient light plus the lights, in a
// checker that moves with the camera), then the interface's images and raw images. The
// widgets have no layout yet, so each gets a fixed place derived from its object path.
class HeadlessRenderer : public RenderStep {
  public:
    explicit HeadlessRenderer(Engine& engine);

    void render() override { lastFrame_ = engine_.clock().frame(); }
    // The frame rendered last; -1 before the first.
    std::int64_t lastFrame() const { return lastFrame_; }
    bool hasRendered() const { return lastFrame_ >= 0; }

    void draw(Texture& out) const;

  private:
    Engine& engine_;
    std::int64_t lastFrame_ = -1;
};

}  // namespace bd
