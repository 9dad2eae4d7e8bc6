/*
 * Checks that an image stored as three bytes per pixel can be read and painted at any coordinates,
 * even after its public byte vector was shortened from outside. The first test pins down pixel()
 * and setPixel(); the rectangle test then relies on setPixel() as its reference for fillRect().
 */
#include "platform/media/Texture.h"

#include <gtest/gtest.h>

namespace bd::test {
namespace {

using Rgb = Texture::Rgb;

TEST(TextureTest, PixelsOutsideTheImageReadBlackAndIgnoreWrites) {
    Texture t("Paint", 3, 2, {1, 0.5f, 0, 1});
    EXPECT_EQ(t.pixel(2, 1), (Rgb{255, 128, 0}));
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
        t.setPixel(x, y, {9, 9, 9});
        EXPECT_EQ(t.pixel(x, y), (Rgb{0, 0, 0}));
    }
    EXPECT_EQ(t.rgb.size(), 18u);
    // Five bytes hold one whole pixel and part of a second. An incomplete pixel reads black, and a
    // write beyond the end must not grow the vector.
    t.rgb.resize(5);  // pixels cut short by hand must not be read past their end
    EXPECT_EQ(t.pixel(1, 0), (Rgb{0, 0, 0}));
    t.setPixel(2, 1, {1, 1, 1});
    EXPECT_EQ(t.rgb.size(), 5u);
}

// What setting each pixel of the rectangle one by one leaves.
Texture paintedPixelByPixel(Texture t, int x0, int y0, int x1, int y1, Rgb value) {
    // Both corners are included. Swapped corners run neither loop, so the expected result there is
    // an untouched image.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) t.setPixel(x, y, value);
    return t;
}

TEST(TextureTest, AFilledRectangleSetsThePixelsThatSettingEachOneWould) {
    struct Case {
        const char* what;
        int x0, y0, x1, y1;
        std::size_t cutTo;  // 0: the pixels as made
    };
    const Case cases[] = {
        {"inside", 1, 1, 3, 2, 0},
        {"one pixel", 4, 0, 4, 0, 0},
        {"over every edge", -3, -2, 9, 7, 0},
        {"past the right edge", 3, 1, 12, 1, 0},
        {"wholly outside, right", 6, 0, 9, 3, 0},
        {"wholly outside, left", -9, 0, -2, 3, 0},
        {"wholly outside, above and below", 1, -5, 3, -1, 0},
        {"corners swapped", 3, 2, 1, 1, 0},
        {"pixels cut short by hand", 0, 0, 4, 3, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture t("Paint", 5, 4, {0.2f, 0.4f, 0.6f, 1});
        if (c.cutTo) t.rgb.resize(c.cutTo);
        // Must be taken before fillRect() changes t, and after the cut, so both start from the
        // same bytes.
        const Texture expected = paintedPixelByPixel(t, c.x0, c.y0, c.x1, c.y1, {7, 8, 9});
        t.fillRect(c.x0, c.y0, c.x1, c.y1, {7, 8, 9});
        EXPECT_EQ(t.rgb, expected.rgb);
    }
}

TEST(TextureTest, AFillColoursEveryWholePixel) {
    for (const std::size_t cutTo : {std::size_t{0}, std::size_t{1}, std::size_t{3},
                                    std::size_t{20}, std::size_t{62}}) {
        SCOPED_TRACE(cutTo);
        Texture t("Paint", 7, 3);
        if (cutTo) t.rgb.resize(cutTo);
        t.fill({1, 0.5f, 0, 1});
        for (std::size_t i = 0; i < t.rgb.size(); ++i) {
            // True if the last byte of this byte's pixel exists. Cut to 20, byte 19 belongs to the
            // pixel at 18 to 20, which is incomplete, so it must stay 0.
            const bool whole = i - i % 3 + 2 < t.rgb.size();
            const std::uint8_t want = whole ? Rgb{255, 128, 0}[i % 3] : 0;
            EXPECT_EQ(t.rgb[i], want) << "byte " << i;
        }
    }
}

TEST(TextureTest, ColoursOutsideTheirRangeAreClamped) {
    EXPECT_EQ(Texture::toRgb({-1, 2, 0.5f, 1}), (Rgb{0, 255, 128}));
    // A negative width counts as 0, which leaves no pixels whatever the height.
    Texture empty("None", -4, 10);
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.rgb.empty());
}

}  // namespace
}  // namespace bd::test
