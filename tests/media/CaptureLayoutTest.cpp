#include <memory>

#include "platform/media/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "tests/media/MediaFixture.h"

namespace bd::test {
namespace {

std::size_t count(const Texture& t, Texture::Rgb value) {
    std::size_t n = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) n += t.pixel(x, y) == value;
    return n;
}

// The headless photo puts a widget under a canvas where the window draws it, clipped at
// the screen's edges, rather than at the place derived from its path.
using CaptureOfACanvas = MediaFixture;

TEST_F(CaptureOfACanvas, WidgetsWithAPlaceCoverThatPlaceClippedToTheScreen) {
    start([](Scene& s) {
        SceneObject& canvas = s.createRoot("Canvas");
        canvas.addComponent<LayoutRect>();
        // A strip 108 reference pixels high across the bottom: 72 pixels at 1280x720.
        SceneObject& bar = canvas.addChild("Bar");
        bar.addComponent<LayoutRect>(Anchoring{0, 0, 1, 0, 0, 0, 0, 108});
        bar.addComponent<Image>().color = {0, 1, 0, 1};
        // A 300-pixel box centred on the top right corner: a quarter of it on the screen.
        SceneObject& corner = canvas.addChild("Corner");
        corner.addComponent<LayoutRect>(Anchoring::box(1, 1, 0, 0, 300, 300));
        corner.addComponent<Image>().color = {1, 0, 0, 1};
    });
    host.runFrames(1);
    auto photo = engine.service<Screen>().captureLastFrame();
    ASSERT_EQ(photo->width, 1280);
    EXPECT_EQ(count(*photo, {0, 255, 0}), 1280u * 72u);
    EXPECT_EQ(photo->pixel(640, 719), (Texture::Rgb{0, 255, 0})) << "rows count from the top";
    EXPECT_EQ(count(*photo, {255, 0, 0}), 100u * 100u);
    EXPECT_EQ(photo->pixel(1279, 0), (Texture::Rgb{255, 0, 0}));
}

}  // namespace
}  // namespace bd::test
