#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

// Textured, tinted quads in screen pixels, drawn in the order given and batched while
// they share a texture. The quads between begin() and end() go up in one vertex buffer
// and are drawn at end(), a draw call per run of one texture, with the GL state set once
// for all of them; the state it changes (blending, depth test, culling, the viewport, the
// program) is put back after. OpenGL 3.3 core within what OpenGL ES 3.0 also has.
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
    // Quads of one texture, in the order given.
    struct Run {
        unsigned texture;
        std::size_t first, count;  // corners
    };

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int screenUniform_ = -1;
    int width_ = 1, height_ = 1;
    std::vector<float> vertices_;
    std::vector<Run> runs_;
    std::size_t capacity_ = 0;  // the vertex buffer's, in bytes
    int drawCalls_ = 0;
};

}  // namespace bd
