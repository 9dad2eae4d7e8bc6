#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

// Textured, tinted quads in screen pixels, drawn in the order given and batched while
// they share a texture. One shader, one vertex buffer; GL state it changes (blending,
// depth test, culling, the viewport) is put back after each flush. OpenGL 3.3 core within
// what OpenGL ES 3.0 also has.
class UiBatch {
  public:
    struct Corner {
        float x, y, u, v;
        Color color;
    };

    UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    bool ready() const { return program_ != 0; }
    void begin(int width, int height);
    // Four corners counter-clockwise from the bottom left.
    void quad(unsigned texture, const Corner& a, const Corner& b, const Corner& c, const Corner& d);
    void end();

    // An RGBA texture (single-channel coverage is given as white with that alpha).
    static unsigned makeTexture(int width, int height, const std::uint8_t* rgba, bool smooth,
                                bool mipmaps = false);
    // New pixels for a texture of the same size, three bytes a pixel.
    static void updateRgbTexture(unsigned texture, int width, int height, const std::uint8_t* rgb);
    static void freeTexture(unsigned texture);

    int drawCalls() const { return drawCalls_; }

  private:
    void flush();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int screenUniform_ = -1;
    int width_ = 1, height_ = 1;
    unsigned texture_ = 0;
    std::vector<float> vertices_;
    int drawCalls_ = 0;
};

}  // namespace bd
