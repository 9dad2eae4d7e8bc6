/*
 * Checks the pictures captured from the screen, by exact pixel colours and by counting pixels. A
 * test builds a scene, usually runs a frame, and captures; a capture before the first frame is
 * black. The first tests cover screen size, timing, sky, ground and light. The later ones draw a
 * table of widgets, each alone on black, and compare the green pixels with the number its case
 * expects.
 */
#include "platform/media/Screen.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "tests/media/MediaFixture.h"

namespace bd::test {
namespace {

using Rgb = Texture::Rgb;

std::size_t countPixels(const Texture& t, Rgb value) {
    std::size_t n = 0;
    // Three bytes make a pixel; the i + 2 bound skips an incomplete last triple instead of reading
    // past the end.
    for (std::size_t i = 0; i + 2 < t.rgb.size(); i += 3) {
        n += t.rgb[i] == value[0] && t.rgb[i + 1] == value[1] && t.rgb[i + 2] == value[2];
    }
    return n;
}

// In its after-update hook of the frame it is armed for, turns the ambient light green
// and waits for the end of that frame to take a photo.
class Photographer : public Behaviour {
  public:
    void onLateUpdate() override {
        if (!armed) return;
        // Disarmed first, so one arming gives one photo. The light changes before the sequence
        // waits, so the capture at the end of the frame has to show the new colour.
        armed = false;
        engine().service<RenderSettings>().setAmbientLight({0, 1, 0, 1});
        startSequence(Snap());
    }
    Sequence Snap() {
        co_await WaitForEndOfFrame{};
        photo = engine().service<Screen>().captureLastFrame();
    }

    bool armed = false;
    std::shared_ptr<Texture> photo;
};

class ScreenTest : public MediaFixture {
  protected:
    void startWithCamera() {
        start([](Scene& s) {
            s.createRoot("Eye").addComponent<Camera>();
            s.createRoot("Crew").addComponent<Photographer>();
        });
        screen = &engine.service<Screen>();
        settings = &engine.service<RenderSettings>();
    }

    Screen* screen = nullptr;
    RenderSettings* settings = nullptr;
};

TEST_F(ScreenTest, EachCaptureIsANewTextureOfTheScreenSize) {
    startWithCamera();
    host.runFrames(1);
    auto first = screen->captureLastFrame();
    auto second = screen->captureLastFrame();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->width, 1280);
    EXPECT_EQ(first->height, 720);
    EXPECT_EQ(first->rgb.size(), 1280u * 720u * 3u);
    EXPECT_TRUE(first->anyLit());
    EXPECT_EQ(first->rgb, second->rgb) << "the same frame draws the same picture";

    std::fill(first->rgb.begin(), first->rgb.end(), std::uint8_t{0});
    EXPECT_EQ(screen->captureLastFrame()->rgb, second->rgb) << "a photo is its owner's alone";

    // No frame runs after the resize: the very next capture already has the new size.
    screen->setSize(320, 200);
    auto small = screen->captureLastFrame();
    EXPECT_EQ(small->width, 320);
    EXPECT_EQ(small->height, 200);
    EXPECT_EQ(small->rgb.size(), 320u * 200u * 3u);
}

TEST_F(ScreenTest, AScreenSizeWithoutPixelsIsRefused) {
    startWithCamera();
    // A pair is refused as a whole: the height of 10 is fine by itself but must not be taken along
    // with a width past the limit.
    for (auto [w, h] : {std::pair{0, 720}, {1280, -1}, {Screen::kMaxSide + 1, 10}}) {
        screen->setSize(w, h);
        EXPECT_EQ(screen->width(), 1280);
        EXPECT_EQ(screen->height(), 720);
    }
    EXPECT_TRUE(logs->contains(LogLevel::Warning, "Screen size 0x720 refused, kept 1280x720"));
}

TEST_F(ScreenTest, ACaptureFromAnEndOfFrameWaitSeesThatFramesImage) {
    startWithCamera();
    // Two frames run in the old ambient light first, so there is an earlier image that a mistimed
    // capture would show.
    host.runFrames(2);
    auto& crew = *object("Crew").getComponent<Photographer>();
    crew.armed = true;
    host.runFrames(1);
    ASSERT_TRUE(crew.photo);
    // Below the horizon, in a light cell of the ground checker: the ambient light.
    EXPECT_EQ(crew.photo->pixel(0, 320), (Rgb{0, 255, 0}));
}

TEST_F(ScreenTest, TheWorldShowsTheSkyMaterialAndTheLitGround) {
    start([](Scene& s) {
        s.createRoot("Eye").addComponent<Camera>();
        s.createRoot("Sun").addComponent<Light>().color = {0.4f, 0.4f, 0.4f, 1};
        auto& sky = s.makeAsset<Material>("Clouds", Color{0.8f, 0.6f, 0.2f, 1});
        s.engine().service<RenderSettings>().setSkybox(&sky);
        s.engine().service<RenderSettings>().setAmbientLight({0.1f, 0.3f, 0.7f, 1});
    });
    host.runFrames(1);
    auto photo = engine.service<Screen>().captureLastFrame();
    // The sky shows the material's colour unlit: 0.8, 0.6 and 0.2 times 255 are 204, 153 and 51.
    EXPECT_EQ(photo->pixel(640, 10), (Rgb{204, 153, 51})) << "sky";
    // Ambient 0.1, 0.3, 0.7 plus 0.4 / 4 = 0.1 gives 0.2, 0.4, 0.8, which is 51, 102, 204.
    EXPECT_EQ(photo->pixel(0, 320), (Rgb{51, 102, 204})) << "ambient plus a quarter of the sun";
    // The darker cell has 0.8 of that light: 40.8, 81.6 and 163.2, rounded to 41, 82 and 163.
    EXPECT_EQ(photo->pixel(40, 320), (Rgb{41, 82, 163})) << "the darker cell of the checker";

    // One step of the camera, either way, is one cell of the ground.
    SceneObject& eye = object("Eye");
    // Both directions are tried so that the cells are seen to alternate on the negative side of 0
    // too.
    for (float x : {-1.0f, 1.0f}) {
        eye.setPosition({x, 0, 0});
        EXPECT_EQ(engine.service<Screen>().captureLastFrame()->pixel(0, 320), (Rgb{41, 82, 163}))
            << "camera at x " << x;
    }

    eye.setActive(false);
    EXPECT_FALSE(engine.service<Screen>().captureLastFrame()->anyLit())
        << "without a camera the world is not drawn";
}

TEST_F(ScreenTest, ASkyMaterialFreedWithItsSceneReadsAsNone) {
    start([](Scene& s) {
        s.createRoot("Eye").addComponent<Camera>();
        auto& sky = s.makeAsset<Material>("Night", Color{0, 0, 0.1f, 1});
        s.engine().service<RenderSettings>().setSkybox(&sky);
    });
    ASSERT_NE(engine.service<RenderSettings>().skybox, nullptr);
    // The material goes with its scene while the render settings live on, so they must read null
    // afterwards rather than keep a dangling pointer, and a capture must still work.
    engine.scenes().loadScene("Other");
    host.runFrames(1);
    EXPECT_EQ(engine.service<RenderSettings>().skybox, nullptr);
    EXPECT_EQ(engine.service<Screen>().captureLastFrame()->width, 1280);
}

TEST_F(ScreenTest, ACaptureBeforeTheFirstFrameIsBlack) {
    startWithCamera();
    auto photo = screen->captureLastFrame();
    EXPECT_EQ(photo->width, 1280);
    EXPECT_FALSE(photo->anyLit());
    EXPECT_TRUE(
        logs->contains(LogLevel::Warning, "Screen captured before the first frame was rendered"));
}

// How much of the screen one widget covers, alone on an otherwise black screen.
struct WidgetCase {
    const char* name;
    std::function<void(SceneObject&)> add;
    std::size_t greenPixels;
};

// Lets GoogleTest print a failing case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const WidgetCase& c) {
    return os << c.name;
}

// MediaFixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class WidgetDrawing : public MediaFixture, public ::testing::WithParamInterface<WidgetCase> {};

TEST_P(WidgetDrawing, CoversItsShareOfItsPlace) {
    // The scene has no camera, so the world stays black and the green pixels counted are the
    // widget's.
    start([](Scene& s) { s.createRoot("Hud").addChild("Widget"); });
    GetParam().add(object("Widget"));
    host.runFrames(1);
    auto photo = engine.service<Screen>().captureLastFrame();
    // A widget's place is a quarter of the width by a sixth of the height: 320 × 120.
    EXPECT_EQ(countPixels(*photo, {0, 255, 0}), GetParam().greenPixels);
}

const Color kGreen{0, 1, 0, 1};

// A green image filled this far, switched on or off.
std::function<void(SceneObject&)> greenImage(float fill, bool enabled = true) {
    // Captures by copy, because the returned function runs after fill and enabled have gone out of
    // scope.
    return [=](SceneObject& o) {
        auto& i = o.addComponent<Image>();
        i.color = kGreen;
        i.fillAmount = fill;
        i.enabled = enabled;
    };
}

// Half a fill covers 160 × 120 = 19,200 pixels, and a fill of 3 counts as 1, giving 38,400. The
// case names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Widgets, WidgetDrawing,
    ::testing::Values(WidgetCase{"FullImage", greenImage(1), 320 * 120},
                      WidgetCase{"HalfFilledImage", greenImage(0.5f), 160 * 120},
                      WidgetCase{"OverfilledImage", greenImage(3), 320 * 120},
                      WidgetCase{"DisabledImage", greenImage(1, false), 0},
                      WidgetCase{"HiddenImage",
                                 [](SceneObject& o) {
                                     greenImage(1)(o);
                                     // The image itself stays enabled; a switched-off parent is
                                     // enough to hide it.
                                     o.parent()->setActive(false);
                                 },
                                 0},
                      WidgetCase{"RawImage",
                                 [](SceneObject& o) {
                                     // The texture is only 2 × 3 pixels and is stretched over the
                                     // whole 320 × 120 place.
                                     o.addComponent<RawImage>().texture =
                                         std::make_shared<Texture>("Grass", 2, 3, kGreen);
                                 },
                                 320 * 120},
                      WidgetCase{"RawImageWithoutTexture",
                                 [](SceneObject& o) { o.addComponent<RawImage>(); }, 0}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace bd::test
