// What a frame hands the GL renderer, gathered from a scene without a display.
#include "platform/window/RenderFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/Texture.h"

namespace bd::gl {
namespace {

// Each test gets its own engine. The builder has run by the time start returns, so pointers it
// stores in captured variables can be used straight after.
class RenderFrameTest : public ::testing::Test {
  protected:
    void start(SceneBuilder builder) {
        engine.scenes().addToBuild("Test", std::move(builder));
        engine.start();
    }
    Engine engine;
};

TEST(RenderFrame, TheScreenShowsTheDeepestEnabledCameraNotDrawingIntoATexture) {
    struct Case {
        const char* name;
        bool mapOn, highOn;
        const char* want;
    };
    // The map camera has the greatest depth, 9, and would win on depth alone; its target texture
    // is what rules it out. With the high camera off as well, the choice must fall to depth 1 and
    // not to the map.
    const Case cases[] = {{"all on", true, true, "High"},
                          {"high off", true, false, "Low"},
                          {"map off", false, true, "High"}};
    for (const Case& c : cases) {
        // The cases differ in how the scene is built, so each needs a fresh engine.
        Engine e;
        e.scenes().addToBuild("Test", [&](Scene& s) {
            s.createRoot("Low").addComponent<Camera>().depth = 1;
            auto& high = s.createRoot("High").addComponent<Camera>();
            high.depth = 2;
            high.enabled = c.highOn;
            auto& map = s.createRoot("Map").addComponent<Camera>();
            map.depth = 9;
            map.enabled = c.mapOn;
            map.targetTexture = std::make_shared<Texture>("MapView", 8, 8);
        });
        e.start();
        const Camera* got = screenCamera(e);
        ASSERT_NE(got, nullptr) << c.name;
        EXPECT_EQ(got->object().name(), c.want) << c.name;
    }
}

TEST_F(RenderFrameTest, ShapesOfOneMeshAndTextureShareABatch) {
    // The shapes stand at the origin around the camera, so none is lost to culling and the counts
    // below depend on batching and on what is switched off.
    start([](Scene& s) {
        s.createRoot("Eye").addComponent<Camera>();
        auto texture = std::make_shared<Texture>("Paint", 2, 2, Color{1, 0, 0, 1});
        auto& plain = s.makeAsset<Material>("Plain", Color{0.5f, 0.5f, 0.5f, 1});
        auto& other = s.makeAsset<Material>("Other", Color{0.2f, 0.5f, 0.5f, 1});
        auto& painted = s.makeAsset<Material>("Painted", Color{1, 1, 1, 1}, texture);
        using K = VisualShape::Kind;
        // Returns the new shape so that a caller can still switch it off or give it a path.
        auto add = [&](const char* name, K kind, Vec3 size, Material* m) -> VisualShape& {
            return s.createRoot(name).addComponent<VisualShape>(kind, size, m);
        };
        add("A", K::Box, {1, 1, 1}, &plain);
        add("B", K::Box, {3, 1, 2}, &other);  // another colour, the same batch
        add("C", K::Box, {1, 1, 1}, &painted);
        add("D", K::Capsule, {1, 2, 1}, &plain);
        // Stretching a capsule unevenly would distort its round ends, so a mesh can be shared only
        // between equal proportions. {2, 4, 2} is {1, 2, 1} doubled, while {1, 4, 1} needs a mesh
        // of its own.
        add("E", K::Capsule, {2, 4, 2}, &plain);  // the same proportion
        add("F", K::Capsule, {1, 4, 1}, &plain);
        add("G", K::Box, {1, 1, 1}, &plain).enabled = false;
        SceneObject& hidden = s.createRoot("H");
        hidden.setActive(false);
        hidden.addComponent<VisualShape>();
        // A strip's geometry follows its path, so two strips with different paths cannot share a
        // mesh even at the same width.
        add("I", K::Strip, {2, 0, 0}, &plain).path = {{0, 0, 0}, {0, 0, 5}};
        add("J", K::Strip, {2, 0, 0}, &plain).path = {{0, 0, 0}, {5, 0, 5}};
    });
    const RenderFrame f = gatherFrame(engine, screenCamera(engine), 16.0f / 9);
    ASSERT_TRUE(f.hasCamera);
    // Boxes plain, boxes painted, capsules 1:2, capsules 1:4, and each strip of its own.
    EXPECT_EQ(f.batches.size(), 6u);
    // A and B, C, D and E, F, I, J: 2 + 1 + 2 + 1 + 1 + 1 = 8. G is disabled and H sits on an
    // inactive object, so neither counts.
    EXPECT_EQ(f.instanceCount(), 8u);
    ASSERT_FALSE(f.batches.empty());
    // Batch 0 is the plain boxes, and its second instance is B with the red of its own material.
    // Colour belongs to the instance, which is why a different colour does not split the batch.
    EXPECT_EQ(f.batches[0].instances.size(), 2u);
    EXPECT_NEAR(f.batches[0].instances[1].color.r, 0.2f, 1e-6);
}

TEST_F(RenderFrameTest, InstanceMatrixPlacesTheShapeOnItsObject) {
    start([](Scene& s) {
        s.createRoot("Eye").addComponent<Camera>();
        SceneObject& bus = s.createRoot("Bus");
        bus.setLocalPosition({10, 0, 5});
        bus.setLocalRotation(Quat::euler(0, 90, 0));  // facing +X
        auto& body = bus.addChild("Body").addComponent<VisualShape>(VisualShape::Kind::Box,
                                                                     Vec3{2, 3, 12});
        // Lifts the box by half its height of 3, so it stands on the object's origin and its top
        // is at 1.5 + 1.5 = 3.
        body.offset = {0, 1.5f, 0};
        body.tint = {0.5f, 1, 1, 1};
        body.emission = {0.1f, 0.2f, 0.3f, 1};
    });
    const RenderFrame f = gatherFrame(engine, screenCamera(engine), 1);
    ASSERT_EQ(f.instanceCount(), 1u);
    // The box mesh spans -0.5 to 0.5, and the matrix scales it by the size before the offset, turn
    // and move. Local z 0.5 becomes 0.5 * 12 = 6 ahead, the turn points that along +X, and the bus
    // at (10, 0, 5) brings it to (16, 1.5, 5).
    const Instance& i = f.batches[0].instances[0];
    // The box's front (+Z locally, 6 m ahead) is 6 m along +X from the bus.
    const Vec3 front = i.model.transformPoint({0, 0, 0.5f});
    EXPECT_NEAR(front.x, 16, 1e-4);
    EXPECT_NEAR(front.y, 1.5f, 1e-4);
    EXPECT_NEAR(front.z, 5, 1e-4);
    const Vec3 top = i.model.transformPoint({0, 0.5f, 0});
    EXPECT_NEAR(top.y, 3, 1e-4);
    // The shape has no material, so its colour is the tint alone.
    EXPECT_EQ(i.color, (Color{0.5f, 1, 1, 1}));
    EXPECT_EQ(i.emission, (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(RenderFrameTest, TheBrightestDirectionalLightIsTheSunAndLampsAreNearestFirst) {
    start([](Scene& s) {
        s.createRoot("Eye").addComponent<Camera>();
        SceneObject& sun = s.createRoot("Sun");
        sun.setLocalRotation(Quat::euler(90, 0, 0));  // straight down
        sun.addComponent<Light>().intensity = 1;
        auto& moon = s.createRoot("Moon").addComponent<Light>();
        moon.intensity = 0.4f;
        moon.color = {1, 0, 0, 1};
        // The lamps are made from the farthest, at z 120, to the nearest, at z 10. Creation order
        // is thus the reverse of the wanted order and cannot pass for a sort by distance.
        for (int i = 0; i < 12; ++i) {
            SceneObject& lamp = s.createRoot("Lamp" + std::to_string(i));
            lamp.setLocalPosition({0, 0, static_cast<float>(12 - i) * 10});
            auto& l = lamp.addComponent<Light>();
            l.type = Light::Type::Spot;
            l.spotAngle = 60;
        }
        s.engine().service<RenderSettings>().setAmbientLight({0.1f, 0.1f, 0.1f, 1});
    });
    const RenderFrame f = gatherFrame(engine, screenCamera(engine), 1);
    EXPECT_NEAR(f.sunDirection.y, -1, 1e-5);
    EXPECT_NEAR(f.sunColor.r, 1, 1e-6);
    // The weaker directional light adds a quarter of itself to the ambient light.
    EXPECT_NEAR(f.ambient.r, 0.2f, 1e-6);
    EXPECT_NEAR(f.ambient.g, 0.1f, 1e-6);
    ASSERT_EQ(f.lights.size(), kMaxLights);
    EXPECT_NEAR(f.lights[0].position.z, 10, 1e-4);
    // spotAngle is the full width of the cone, so the cosine is taken of half of it, 30 degrees.
    EXPECT_NEAR(f.lights[0].spotCosine, std::cos(30 * 3.14159265f / 180), 1e-5);
    // The eight nearest lamps reach to z 80, so a farther one in the list would mean that a nearer
    // one was dropped.
    for (const PointLight& l : f.lights) EXPECT_LE(l.position.z, 80 + 1e-3);
}

// Shapes out of the view (behind, beside, beyond the far clip, smaller than a pixel, or
// thinner than half a pixel) are left out; one partly in view is kept.
TEST_F(RenderFrameTest, ShapesOutOfViewAreLeftOut) {
    struct Case {
        const char* name;
        Vec3 at;
        float size;
        bool shown;
        Vec3 extents{};  // where not `size` all round
    };
    // The far clip is set to 100 below. The big box has its centre beyond it at 104, but its front
    // is at 104 - 5 = 99, so extent decides and not the centre. The slab is as thin as the pole
    // but only in one direction, so it stays at the distance where the pole goes.
    const Case cases[] = {{"ahead", {0, 0, 20}, 2, true},
                          {"behind", {0, 0, -20}, 2, false},
                          {"far beside", {200, 0, 20}, 2, false},
                          {"straddling the side", {22, 0, 20}, 4, true},
                          {"beyond the far clip", {0, 0, 120}, 2, false},
                          {"a speck far off", {0, 0, 90}, 0.05f, false},
                          {"big and near the far clip", {0, 0, 104}, 10, true},
                          {"not a number", {0, 0, 20}, std::nanf(""), false},
                          // 5 cm at 80 m is 0.4 of a pixel of 720 lines; at 20 m, 1.6.
                          {"a thin pole far off", {0, 0, 80}, 0, false, {0.05f, 5, 0.05f}},
                          {"a thin pole near", {0, 0, 20}, 0, true, {0.05f, 5, 0.05f}},
                          {"a thin slab far off", {0, 0, 80}, 0, true, {0.05f, 5, 5}}};
    std::vector<VisualShape*> shapes;
    start([&](Scene& s) {
        auto& lens = s.createRoot("Eye").addComponent<Camera>();
        lens.farClip = 100;
        for (const Case& c : cases) {
            SceneObject& o = s.createRoot(c.name);
            o.setLocalPosition(c.at);
            // Only the pole and slab cases give extents; the others leave them zero and get a cube
            // of the given size, which for one case is NaN.
            const Vec3 extents = c.extents.y > 0 ? c.extents : Vec3{c.size, c.size, c.size};
            shapes.push_back(&o.addComponent<VisualShape>(VisualShape::Kind::Box, extents));
        }
    });
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // One shape is enabled at a time, so the counts speak for that case alone. A disabled
        // shape is not counted as culled either: culled must be 0 when the enabled one is shown.
        for (VisualShape* s : shapes) s->enabled = s == shapes[i];
        const RenderFrame f = gatherFrame(engine, screenCamera(engine), 16.0f / 9);
        EXPECT_EQ(f.instanceCount(), cases[i].shown ? 1u : 0u) << cases[i].name;
        EXPECT_EQ(f.culled, cases[i].shown ? 0u : 1u) << cases[i].name;
    }
}

// A gatherer keeps its lists and poses between frames: whatever changes after the first
// frame (shapes and objects added, switched off and on, destroyed, moved, recoloured) must
// show in the next one, as a frame gathered afresh shows it.
TEST(FrameGatherer, TheNextFrameShowsWhatChangedAfterTheFirst) {
    struct World {
        Scene* scene = nullptr;
        SceneObject* street = nullptr;  // a root 10 m ahead
        SceneObject* lamp = nullptr;    // its child, with a box
        SceneObject* spare = nullptr;   // an inactive root with a box, 2 m to the right
        VisualShape* box = nullptr;
        Material* paint = nullptr;
    };
    // The last two values are checked only when something is shown, so cases that show nothing
    // leave them at 0.
    struct Case {
        const char* name;
        std::function<void(World&)> change;
        std::size_t shown;
        float firstX;  // where the first instance stands, along x
        float firstRed;
    };
    using K = VisualShape::Kind;
    // Red is the paint times the tint: 0.5 * 0.5 = 0.25 when retinted, and 1 * 1 when the paint
    // itself is recoloured. Moving the street moves the box too, as it hangs on a child, so a kept
    // pose must follow changes of its parents.
    const Case cases[] = {
        {"nothing changed", [](World&) {}, 1, 0, 0.5f},
        {"a shape added to the lamp",
         [](World& w) { w.lamp->addComponent<VisualShape>(K::Sphere, Vec3{1, 1, 1}); }, 2, 0, 0.5f},
        {"an object added under the street",
         [](World& w) {
             SceneObject& sign = w.street->addChild("Sign");
             sign.setLocalPosition({-1, 0, 0});
             sign.addComponent<VisualShape>(K::Box, Vec3{1, 1, 1});
         },
         2, 0, 0.5f},
        {"the box disabled", [](World& w) { w.box->enabled = false; }, 0, 0, 0},
        {"the lamp switched off", [](World& w) { w.lamp->setActive(false); }, 0, 0, 0},
        {"the street switched off and on",
         [](World& w) {
             // No frame is gathered between the two calls, so the box must end up in the lists
             // once, neither missing nor doubled.
             w.street->setActive(false);
             w.street->setActive(true);
         },
         1, 0, 0.5f},
        {"the spare switched on", [](World& w) { w.spare->setActive(true); }, 2, 0, 0.5f},
        {"the lamp destroyed",
         [](World& w) {
             w.lamp->destroy();
             // Runs an engine frame of 0.02 s after the destroy and before the next gather.
             w.scene->engine().frame(secondsToTicks(0.02));
         },
         0, 0, 0},
        {"the street moved", [](World& w) { w.street->setLocalPosition({3, 0, 10}); }, 1, 3, 0.5f},
        {"the box retinted", [](World& w) { w.box->tint = {0.5f, 1, 1, 1}; }, 1, 0, 0.25f},
        {"the paint recoloured", [](World& w) { w.paint->color = {1, 0, 0, 1}; }, 1, 0, 1},
    };
    for (const Case& c : cases) {
        Engine engine;
        World w;
        engine.scenes().addToBuild("Test", [&](Scene& s) {
            w.scene = &s;
            s.createRoot("Eye").addComponent<Camera>();
            w.paint = &s.makeAsset<Material>("Paint", Color{0.5f, 0.5f, 0.5f, 1});
            w.street = &s.createRoot("Street");
            w.street->setLocalPosition({0, 0, 10});
            w.lamp = &w.street->addChild("Lamp");
            w.box = &w.lamp->addComponent<VisualShape>(K::Box, Vec3{1, 1, 1}, w.paint);
            w.spare = &s.createRoot("Spare");
            w.spare->setLocalPosition({2, 0, 10});
            w.spare->addComponent<VisualShape>(K::Box, Vec3{1, 1, 1}, w.paint);
            w.spare->setActive(false);
        });
        engine.start();
        FrameGatherer gatherer(engine);
        // This first gather fills the kept lists and poses. Without it the gather after the change
        // would start from nothing and could not show stale data.
        ASSERT_EQ(gatherer.gather(gatherer.screenCamera(), 1).instanceCount(), 1u) << c.name;
        c.change(w);
        const RenderFrame& f = gatherer.gather(gatherer.screenCamera(), 1);
        // Gathered without any kept state, as a reference: if only the gatherer's count is off,
        // its kept lists are at fault and not the scene or the expected number.
        const RenderFrame fresh = gatherFrame(engine, screenCamera(engine), 1);
        EXPECT_EQ(f.instanceCount(), c.shown) << c.name;
        EXPECT_EQ(fresh.instanceCount(), c.shown) << c.name;
        // A failed EXPECT does not end the test, so the empty checks also keep the indexing below
        // within bounds.
        if (c.shown == 0 || f.batches.empty() || f.batches[0].instances.empty()) continue;
        const Instance& first = f.batches[0].instances[0];
        EXPECT_NEAR(first.model.transformPoint({0, 0, 0}).x, c.firstX, 1e-4) << c.name;
        EXPECT_NEAR(first.color.r, c.firstRed, 1e-6) << c.name;
    }
}

// The scene has a shape but nothing to view it with. gatherFrame must take what screenCamera
// returns here and give an empty frame.
TEST_F(RenderFrameTest, NoCameraGivesNoWorld) {
    start([](Scene& s) {
        s.createRoot("Thing").addComponent<VisualShape>();
    });
    const RenderFrame f = gatherFrame(engine, screenCamera(engine), 1);
    EXPECT_FALSE(f.hasCamera);
    EXPECT_TRUE(f.batches.empty());
}

// Far and near clip distances put the near plane at -1 and the far one at 1; a bad lens
// falls back to one that works.
TEST_F(RenderFrameTest, CameraLensMapsItsClipDistances) {
    Camera* camera = nullptr;
    start([&](Scene& s) { camera = &s.createRoot("Eye").addComponent<Camera>(); });
    camera->nearClip = 1;
    camera->farClip = 100;
    // GL clips depth to -1 to 1. In perspective the points land there only after the division by
    // w, in orthographic without it, so both lenses are tried with the same distances.
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        const ViewSetup v = cameraView(*camera, 2);
        const Mat4 vp = v.projection * v.view;
        EXPECT_NEAR(vp.transformPoint({0, 0, 1}).z, -1, 1e-4) << ortho;
        EXPECT_NEAR(vp.transformPoint({0, 0, 100}).z, 1, 1e-4) << ortho;
        // Right of the camera is right on the screen.
        EXPECT_GT(vp.transformPoint({1, 0, 10}).x, 0) << ortho;
        EXPECT_GT(vp.transformPoint({0, 1, 10}).y, 0) << ortho;
    }
    camera->orthographic = false;
    // All three values are bad at once. A NaN or infinity in the matrix would spread to the
    // vertices it transforms, so each element is checked to be finite; which fallback values are
    // used is left open.
    camera->fieldOfView = std::nanf("");
    camera->nearClip = -3;
    camera->farClip = std::nanf("");
    const ViewSetup v = cameraView(*camera, 1);
    for (float m : v.projection.m) EXPECT_TRUE(std::isfinite(m));
}

}  // namespace
}  // namespace bd::gl
