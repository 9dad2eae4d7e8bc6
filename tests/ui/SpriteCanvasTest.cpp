/*
 * Checks the drawing of sprites by looking at single pixels, and the library that keeps them.
 * Shapes are drawn on a canvas in coordinates from 0 to 1, and take() then gives the finished RGBA
 * image to sample. The library test counts how often a drawing function runs.
 */
#include "platform/ui/SpriteLibrary.h"

#include <gtest/gtest.h>

#include <functional>

namespace bd::test {
namespace {

// Reads the alpha byte of the pixel holding (u, v). On a 64x64 image (0.5, 0.02) is x 32, y 1, so
// byte (1 * 64 + 32) * 4 + 3 = 387. Both must stay below 1, since 1 would index past the last
// column or row.
int alphaAt(const SpriteImage& image, float u, float v) {
    const int x = static_cast<int>(u * static_cast<float>(image.width));
    const int y = static_cast<int>(v * static_cast<float>(image.height));
    return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
}

TEST(SpriteCanvas, ShapesCoverTheirInsideAndLeaveTheirOutsideClear) {
    struct Case {
        const char* shape;
        std::function<void(SpriteCanvas&)> draw;
        float inU, inV, outU, outV;
    };
    const Color white{1, 1, 1, 1};
    // The outside point of the rounded rect lies about 0.4 from its corner's centre (0.3, 0.3),
    // beyond the radius of 0.3. Sector angles are in radians, from +u towards +v, so 0 to a
    // quarter turn covers (0.7, 0.7).
    const Case cases[] = {
        {"circle", [&](SpriteCanvas& c) { c.circle(0.5f, 0.5f, 0.3f, white); }, 0.5f, 0.5f, 0.1f, 0.1f},
        {"rounded rect corner", [&](SpriteCanvas& c) { c.rect(0, 0, 1, 1, white, 0.3f); }, 0.5f, 0.02f, 0.02f, 0.02f},
        {"rect", [&](SpriteCanvas& c) { c.rect(0.2f, 0.2f, 0.4f, 0.8f, white); }, 0.3f, 0.7f, 0.5f, 0.5f},
        {"ring", [&](SpriteCanvas& c) { c.ring(0.5f, 0.5f, 0.3f, 0.1f, white); }, 0.8f, 0.5f, 0.5f, 0.5f},
        {"line", [&](SpriteCanvas& c) { c.line(0.1f, 0.1f, 0.9f, 0.9f, 0.1f, white); }, 0.5f, 0.5f, 0.8f, 0.2f},
        {"triangle given clockwise", [&](SpriteCanvas& c) { c.triangle(0.1f, 0.1f, 0.5f, 0.9f, 0.9f, 0.1f, white); },
         0.5f, 0.3f, 0.15f, 0.8f},
        {"sector", [&](SpriteCanvas& c) { c.sector(0.5f, 0.5f, 0.4f, 0, 1.5707963f, white); }, 0.7f, 0.7f, 0.3f, 0.3f},
        // Angles below minus half a turn: the top-left quarter.
        {"sector far round", [&](SpriteCanvas& c) { c.sector(0.5f, 0.5f, 0.4f, -4.712389f, -3.1415927f, white); },
         0.3f, 0.7f, 0.7f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        SpriteCanvas canvas(64, 64);
        c.draw(canvas);
        const SpriteImage image = canvas.take();
        EXPECT_EQ(alphaAt(image, c.inU, c.inV), 255);
        EXPECT_EQ(alphaAt(image, c.outU, c.outV), 0);
    }
}

TEST(SpriteCanvas, AHalfClearShapeOverAnotherBlendsWithIt) {
    SpriteCanvas canvas(8, 8);
    canvas.fill({1, 0, 0, 1});
    canvas.fill({0, 0, 1, 0.5f});
    const SpriteImage image = canvas.take();
    // Half blue over opaque red leaves half of each, 127.5 of 255, so the tolerance accepts either
    // rounding.
    EXPECT_NEAR(image.rgba[0], 128, 1);
    EXPECT_EQ(image.rgba[1], 0);
    EXPECT_NEAR(image.rgba[2], 128, 1);
    EXPECT_EQ(image.rgba[3], 255);
}

TEST(SpriteLibrary, DrawsAPictureOnceWhenFirstAskedAndReplacesOneAddedAgain) {
    SpriteLibrary library;
    int drawn = 0;
    library.add("dot", 4, 4, [&](SpriteCanvas& c) {
        ++drawn;
        c.fill({1, 1, 1, 1});
    });
    // Adding only stores the drawing function; the first find runs it and the second reuses the
    // picture.
    EXPECT_EQ(drawn, 0);
    ASSERT_NE(library.find("dot"), nullptr);
    library.find("dot");
    EXPECT_EQ(drawn, 1);
    // The 4x4 picture already drawn must be dropped here, or find would still report a width of 4.
    library.add("dot", 2, 2, [](SpriteCanvas&) {});
    EXPECT_EQ(library.find("dot")->width, 2);
    EXPECT_EQ(library.find("missing"), nullptr);
}

}  // namespace
}  // namespace bd::test
