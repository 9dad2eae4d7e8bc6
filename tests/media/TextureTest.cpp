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
    t.rgb.resize(5);  // pixels cut short by hand must not be read past their end
    EXPECT_EQ(t.pixel(1, 0), (Rgb{0, 0, 0}));
    t.setPixel(2, 1, {1, 1, 1});
    EXPECT_EQ(t.rgb.size(), 5u);
}

TEST(TextureTest, ColoursOutsideTheirRangeAreClamped) {
    EXPECT_EQ(Texture::toRgb({-1, 2, 0.5f, 1}), (Rgb{0, 255, 128}));
    Texture empty("None", -4, 10);
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.rgb.empty());
}

}  // namespace
}  // namespace bd::test
