// The window's picture of small scenes: regions and tolerances, never exact pixels.
#include <algorithm>
#include <set>

#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/VisualShape.h"
#include "tests/window/RenderFixture.h"

namespace bd::test {
namespace {

class RendererTest : public RenderFixture {
  protected:
    // A camera at the origin looking along +Z, a sun from above and behind it.
    static SceneObject& addEye(Scene& s) {
        SceneObject& eye = s.createRoot("Eye");
        eye.addComponent<Camera>();
        SceneObject& sun = s.createRoot("Sun");
        sun.setLocalRotation(Quat::euler(50, 20, 0));
        sun.addComponent<Light>();
        return eye;
    }
    static void addShape(Scene& s, const std::string& name, Vec3 at, VisualShape::Kind kind,
                         Vec3 size, Color colour) {
        SceneObject& o = s.createRoot(name);
        o.setLocalPosition(at);
        auto& m = s.makeAsset<Material>(name + "Look", colour);
        o.addComponent<VisualShape>(kind, size, &m);
    }
};

// The window's sky is the sky material's colour (slightly paler towards the horizon), and
// a new weather's material shows in the next frame.
TEST_F(RendererTest, SkyFollowsTheSkyMaterial) {
    struct Case {
        const char* weather;
        Color sky;
    };
    const Case cases[] = {{"day", {0.53f, 0.75f, 0.95f, 1}},
                          {"night", {0.05f, 0.07f, 0.2f, 1}},
                          {"rain", {0.4f, 0.43f, 0.48f, 1}},
                          {"snow", {0.8f, 0.83f, 0.88f, 1}}};
    Material* skies[4] = {};
    show([&](Scene& s) {
        addEye(s);
        for (std::size_t i = 0; i < 4; ++i) skies[i] = &s.makeAsset<Material>("Sky", cases[i].sky);
    });
    for (std::size_t i = 0; i < 4; ++i) {
        engine.service<RenderSettings>().setSkybox(skies[i]);
        frames(1);
        const auto top = meanOf(*picture(), 0, 0, kWidth, kHeight / 4);
        EXPECT_NEAR(top.r, cases[i].sky.r * 255, 30) << cases[i].weather;
        EXPECT_NEAR(top.g, cases[i].sky.g * 255, 30) << cases[i].weather;
        EXPECT_NEAR(top.b, cases[i].sky.b * 255, 30) << cases[i].weather;
    }
}

// A red box ahead of the camera fills the middle of the picture and leaves the corners to
// the sky; turned away from it, the camera sees sky in the middle too.
TEST_F(RendererTest, ShapeIsDrawnWhereTheCameraLooks) {
    SceneObject* eye = nullptr;
    show([&](Scene& s) {
        eye = &addEye(s);
        addShape(s, "Box", {0, 0, 6}, VisualShape::Kind::Box, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
        s.engine().service<RenderSettings>().setSkybox(
            &s.makeAsset<Material>("Sky", Color{0.2f, 0.4f, 0.9f, 1}));
    });
    const auto middle = meanOf(*picture(), kWidth / 2 - 10, kHeight / 2 - 10, 20, 20);
    EXPECT_GT(middle.r, 100);
    EXPECT_LT(middle.b, 60);
    const auto corner = meanOf(*picture(), 0, 0, 20, 20);
    EXPECT_GT(corner.b, 150);

    eye->setLocalRotation(Quat::euler(0, 180, 0));
    frames(1);
    const auto away = meanOf(*picture(), kWidth / 2 - 10, kHeight / 2 - 10, 20, 20);
    EXPECT_GT(away.b, 150);
    EXPECT_LT(away.r, 120);
}

// Every kind of shape is drawn: each one alone in front of the camera covers the middle.
TEST_F(RendererTest, EveryKindOfShapeIsDrawn) {
    using K = VisualShape::Kind;
    const K kinds[] = {K::Box, K::Cylinder, K::Sphere, K::Capsule, K::Plane, K::Strip, K::HeightField};
    VisualShape* shape = nullptr;
    SceneObject* eye = nullptr;
    show([&](Scene& s) {
        eye = &addEye(s);
        s.engine().service<RenderSettings>().setSkybox(
            &s.makeAsset<Material>("Sky", Color{0.1f, 0.1f, 0.9f, 1}));
        SceneObject& o = s.createRoot("Thing");
        o.setLocalPosition({0, 0, 5});
        shape = &o.addComponent<VisualShape>(K::Box, Vec3{2, 2, 2}, nullptr, Color{0.9f, 0.8f, 0.1f, 1});
        shape->path = {{0, 0, -2}, {0, 0, 2}};
        shape->heights = {0, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0};
        shape->columns = 3;
    });
    for (K kind : kinds) {
        shape->kind = kind;
        const bool flat = kind == K::Plane || kind == K::Strip || kind == K::HeightField;
        // Flat shapes are seen from above.
        eye->setLocalPosition(flat ? Vec3{0, 4, 5} : Vec3{});
        eye->setLocalRotation(flat ? Quat::euler(90, 0, 0) : Quat{});
        frames(1);
        const auto middle = meanOf(*picture(), kWidth / 2 - 4, kHeight / 2 - 4, 8, 8);
        EXPECT_GT(middle.r, 80) << static_cast<int>(kind);
        EXPECT_LT(middle.b, 120) << static_cast<int>(kind);
    }
}

// A lit window glows at night: emission shows whatever the light, where the same box
// without it is dark.
TEST_F(RendererTest, EmissionShowsInTheDark) {
    VisualShape* shape = nullptr;
    show([&](Scene& s) {
        s.createRoot("Eye").addComponent<Camera>();
        s.engine().service<RenderSettings>().setAmbientLight({0, 0, 0, 1});
        SceneObject& o = s.createRoot("Window");
        o.setLocalPosition({0, 0, 4});
        shape = &o.addComponent<VisualShape>(VisualShape::Kind::Box, Vec3{2, 2, 0.2f});
    });
    const auto dark = meanOf(*picture(), kWidth / 2 - 5, kHeight / 2 - 5, 10, 10);
    EXPECT_LT(dark.r + dark.g + dark.b, 30);
    shape->emission = {1, 0.85f, 0.4f, 1};
    frames(1);
    const auto lit = meanOf(*picture(), kWidth / 2 - 5, kHeight / 2 - 5, 10, 10);
    EXPECT_GT(lit.r, 200);
    EXPECT_GT(lit.g, 170);
}

// A lamp lights the box it reaches and not the one beyond its range, which is drawn without
// the lamps (and as a box of eight corners): the near box must not lose its light.
TEST_F(RendererTest, ALampLightsWhatItReachesOnly) {
    show([&](Scene& s) {
        s.createRoot("Eye").addComponent<Camera>();
        s.engine().service<RenderSettings>().setAmbientLight({0.05f, 0.05f, 0.05f, 1});
        SceneObject& lamp = s.createRoot("Lamp");
        lamp.setLocalPosition({-3, 0, 4});
        auto& light = lamp.addComponent<Light>();
        light.type = Light::Type::Point;
        light.range = 3;
        light.intensity = 2;
        addShape(s, "Near", {-2.5f, 0, 6}, VisualShape::Kind::Box, {1.5f, 1.5f, 1.5f}, {1, 1, 1, 1});
        addShape(s, "Far", {2.5f, 0, 6}, VisualShape::Kind::Box, {1.5f, 1.5f, 1.5f}, {1, 1, 1, 1});
    });
    // The middles of the boxes' faces towards the camera, 2.5 m either side at 5.25 m:
    // 0.46 of the half width of a 60-degree view of 16:9.
    const int side = static_cast<int>(0.46f * kWidth / 2);
    const auto near = meanOf(*picture(), kWidth / 2 - side - 3, kHeight / 2 - 3, 6, 6);
    const auto far = meanOf(*picture(), kWidth / 2 + side - 3, kHeight / 2 - 3, 6, 6);
    EXPECT_GT(near.r, 60);
    EXPECT_LT(far.r, 30);
    EXPECT_GT(far.r, 3);  // the ambient light still shows it
}

// Many boxes of one material are one instanced draw, and a picture of them is no blank:
// a screenshot of the scene holds many colours and writes as a PNG.
TEST_F(RendererTest, RepeatedShapesAreOneDrawCall) {
    show([&](Scene& s) {
        addEye(s);
        auto& grey = s.makeAsset<Material>("Concrete", Color{0.6f, 0.6f, 0.6f, 1});
        for (int i = 0; i < 100; ++i) {
            SceneObject& o = s.createRoot("Block" + std::to_string(i));
            o.setLocalPosition({static_cast<float>(i % 10) * 3 - 15, -2, 20 + static_cast<float>(i / 10) * 3});
            o.addComponent<VisualShape>(VisualShape::Kind::Box, Vec3{1, 1 + static_cast<float>(i % 4), 1},
                                        &grey, Color{1, 1 - 0.005f * static_cast<float>(i), 1, 1});
        }
    });
    const auto& stats = window().renderer().stats();
    EXPECT_EQ(stats.instances, 100u);
    EXPECT_EQ(stats.drawCalls, 2u);  // the sky and the boxes
    const auto shot = picture();
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < shot->rgb.size(); i += 3)
        colours.insert(shot->rgb[i] << 16 | shot->rgb[i + 1] << 8 | shot->rgb[i + 2]);
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace bd::test
