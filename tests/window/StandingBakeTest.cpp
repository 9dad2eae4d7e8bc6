// Standing shapes baked into merged meshes: what the frame hands the renderer (without a
// display), and the window's picture following a baked shape that changes.
#include "platform/window/StandingBake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/Texture.h"
#include "platform/media/VisualShape.h"
#include "platform/window/RenderFrame.h"
#include "tests/window/RenderFixture.h"

namespace bd::gl {
namespace {

using Kind = VisualShape::Kind;

VisualShape& addAt(Scene& s, SceneObject* parent, const std::string& name, Vec3 at, Kind kind,
                   Vec3 size, Material* m, bool standing) {
    SceneObject& o = parent ? parent->addChild(name) : s.createRoot(name);
    o.setLocalPosition(at);
    auto& shape = o.addComponent<VisualShape>(kind, size, m);
    shape.standing = standing;
    return shape;
}

std::size_t instancesIn(const RenderFrame& f) {
    return f.instanceCount();
}
// A street of standing walls ahead of the camera, a wall far behind it, a standing tree's
// crown (round: not baked) and a box that is not standing.
struct Street {
    Street() {
        engine.scenes().addToBuild("Test", [&](Scene& s) {
            s.createRoot("Eye").addComponent<Camera>().farClip = 2000;
            wall = &s.makeAsset<Material>("Wall", Color{0.6f, 0.4f, 0.3f, 1});
            street = &s.createRoot("Street");
            for (int i = 0; i < 10; ++i) {
                shapes.push_back(&addAt(s, street, "Wall" + std::to_string(i),
                                        {-6, 3, 10 + 12.0f * static_cast<float>(i)}, Kind::Box,
                                        {2, 6, 10}, wall, true));
            }
            addAt(s, nullptr, "Behind", {0, 3, -500}, Kind::Box, {20, 6, 10}, wall, true);
            addAt(s, street, "Crown", {4, 4, 12}, Kind::Sphere, {3, 3, 3}, wall, true);
            addAt(s, nullptr, "Cone", {2, 0.5f, 8}, Kind::Box, {0.4f, 0.7f, 0.4f}, wall, false);
        });
        engine.start();
    }
    const RenderFrame& frame() { return gatherer.gather(screenCamera(engine), 16.0f / 9.0f); }
    // The frame's slot of a baked shape: its colour, then its emission and whether it shows.
    static const float* slotOf(const RenderFrame& f, std::size_t index) {
        return f.bake->colours().data() + index * StandingBake::kSlotFloats;
    }

    Engine engine;
    FrameGatherer gatherer{engine};
    Material* wall = nullptr;
    SceneObject* street = nullptr;
    std::vector<VisualShape*> shapes;
};

TEST(StandingBake, StandingBoxesAreBakedByAreaAndTheRestDrawnOneByOne) {
    Street t;
    const RenderFrame& f = t.frame();
    ASSERT_NE(f.bake, nullptr);
    EXPECT_EQ(f.bake->baked(), 11u);  // the walls, and the one behind
    EXPECT_EQ(instancesIn(f), 2u);    // the crown and the cone
    // The street's walls are in view, in a few chunks; the one behind the camera is not.
    std::size_t shown = 0;
    for (const BakedDraw& d : f.baked) {
        const BakedChunk& c = f.bake->chunks()[d.chunk];
        EXPECT_GT(c.hi.z, 0) << "a chunk behind the camera is drawn";
        shown += c.groups[d.group].cornerVertices.size() / 8;
        EXPECT_TRUE(d.corners);  // no lamp reaches them, untextured
    }
    EXPECT_EQ(shown, 10u);
    EXPECT_GE(f.bake->chunks().size(), 2u);
}

// The baked shapes' looks are read every frame into their slots; one that moves or changes
// its size leaves the bake and is drawn one by one where it is now.
TEST(StandingBake, ABakedShapeShowsWhatItIsNow) {
    struct Case {
        const char* name;
        std::function<void(Street&)> change;
        bool leaves;
        float slot[StandingBake::kSlotFloats];
    };
    const Case cases[] = {
        {"disabled",
         [](Street& t) { t.shapes[3]->enabled = false; },
         false,
         {0.6f, 0.4f, 0.3f, 1, 0, 0, 0, 0}},
        {"tinted",
         [](Street& t) {
             t.shapes[3]->tint = {0.5f, 1, 1, 1};
         },
         false,
         {0.3f, 0.4f, 0.3f, 1, 0, 0, 0, 1}},
        {"lit",
         [](Street& t) {
             t.shapes[3]->emission = {1, 0.8f, 0.2f, 1};
         },
         false,
         {0.6f, 0.4f, 0.3f, 1, 1, 0.8f, 0.2f, 1}},
        {"its material recoloured",
         [](Street& t) {
             t.wall->color = {0.1f, 0.1f, 0.1f, 1};
         },
         false,
         {0.1f, 0.1f, 0.1f, 1, 0, 0, 0, 1}},
        {"moved",
         [](Street& t) {
             t.shapes[3]->object().setLocalPosition({5, 3, 30});
         },
         true,
         {}},
        {"its parent moved",
         [](Street& t) {
             t.street->setLocalPosition({0, 0, 1});
         },
         true,
         {}},
        {"resized",
         [](Street& t) {
             t.shapes[3]->size = {2, 8, 10};
         },
         true,
         {}},
        {"turned see-through",
         [](Street& t) {
             t.shapes[3]->tint = {1, 1, 1, 0.5f};
         },
         true,
         {}},
    };
    for (const Case& c : cases) {
        Street t;
        const std::uint64_t id = t.frame().bake->id();
        c.change(t);
        const RenderFrame& f = t.frame();
        EXPECT_EQ(f.bake->id(), id) << c.name << ": the bake is kept";
        if (c.leaves) {
            EXPECT_EQ(Street::slotOf(f, 3)[7], 0) << c.name << ": still shown in the bake";
            EXPECT_GE(instancesIn(f), 3u) << c.name << ": not drawn one by one";
            continue;
        }
        EXPECT_EQ(f.bake->baked(), 11u) << c.name;
        for (std::size_t i = 0; i < StandingBake::kSlotFloats; ++i)
            EXPECT_NEAR(Street::slotOf(f, 3)[i], c.slot[i], 1e-5f)
                << c.name << ", slot float " << i;
    }
}

TEST(StandingBake, AMovedShapeIsDrawnWhereItIsNow) {
    Street t;
    t.frame();
    t.shapes[3]->object().setLocalPosition({5, 3, 30});
    const RenderFrame& f = t.frame();
    bool found = false;
    for (const Batch& b : f.batches) {
        for (const Instance& i : b.instances) {
            const Vec3 at{i.model.m[12], i.model.m[13], i.model.m[14]};
            found = found || Vec3::distance(at, {5, 3, 30}) < 1e-4f;
        }
    }
    EXPECT_TRUE(found);
    // And stays so in the frames after, the bake kept.
    EXPECT_EQ(t.frame().bake->baked(), 10u);
}

// A level switched off takes its standing shapes with it: the bake is made anew without
// them, and with them again when it is switched back on.
TEST(StandingBake, TheBakeFollowsItsObjectsBeingSwitchedOffAndOn) {
    Street t;
    const std::uint64_t first = t.frame().bake->id();
    t.street->setActive(false);
    const RenderFrame& off = t.frame();
    EXPECT_NE(off.bake->id(), first);
    EXPECT_EQ(off.bake->baked(), 1u);  // the one behind
    EXPECT_TRUE(off.baked.empty());
    t.street->setActive(true);
    const RenderFrame& on = t.frame();
    EXPECT_EQ(on.bake->baked(), 11u);
    EXPECT_FALSE(on.baked.empty());
}

// Small and thin standing shapes are left out far off, as the shapes drawn one by one are:
// a kerb 300 m away is under half a pixel, a wall is not.
TEST(StandingBake, SmallShapesAreLeftOutWhereTheyWouldBeUnderAPixel) {
    struct Case {
        const char* name;
        Vec3 size;
        float distance;
        bool drawn;
    };
    const Case cases[] = {{"a kerb near", {0.25f, 0.18f, 20}, 60, true},
                          {"a kerb far off", {0.25f, 0.18f, 20}, 600, false},
                          {"a signal lamp near", {0.22f, 0.22f, 0.06f}, 40, true},
                          {"a signal lamp far off", {0.22f, 0.22f, 0.06f}, 300, false},
                          {"a wall far off", {2, 6, 10}, 900, true}};
    for (const Case& c : cases) {
        Engine e;
        e.scenes().addToBuild("Test", [&](Scene& s) {
            s.createRoot("Eye").addComponent<Camera>().farClip = 2000;
            addAt(s, nullptr, "Shape", {0, 0, c.distance}, Kind::Box, c.size, nullptr, true);
        });
        e.start();
        FrameGatherer g(e);
        const RenderFrame& f = g.gather(screenCamera(e), 16.0f / 9.0f);
        EXPECT_EQ(!f.baked.empty(), c.drawn) << c.name;
    }
}

}  // namespace
}  // namespace bd::gl

namespace bd::test {
namespace {

using Kind = VisualShape::Kind;

class StandingBakePicture : public RenderFixture {
  protected:
    // A camera at the origin looking along +Z at a standing box over a dark sky.
    VisualShape* addStandingBox(Scene& s, Vec3 at, Material* m, bool standing = true) {
        SceneObject& o = s.createRoot("Box");
        o.setLocalPosition(at);
        auto& shape = o.addComponent<VisualShape>(Kind::Box, Vec3{2, 2, 2}, m);
        shape.standing = standing;
        return &shape;
    }
    static void addEye(Scene& s) {
        s.createRoot("Eye").addComponent<Camera>().background = {0, 0, 0, 1};
        s.engine().service<RenderSettings>().setAmbientLight({1, 1, 1, 1});
    }
    Mean middle() { return meanOf(*picture(), kWidth / 2 - 5, kHeight / 2 - 5, 10, 10); }
    // The picture where a box 2 m right of the middle at 6 m would stand.
    Mean right() {
        const int x = kWidth / 2 + static_cast<int>(2.0f / 6.0f / (0.577f * 16 / 9) * kWidth / 2);
        return meanOf(*picture(), x - 4, kHeight / 2 - 4, 8, 8);
    }
};

// The picture follows a baked shape that is disabled, recoloured or moved in the next frame.
TEST_F(StandingBakePicture, ThePictureFollowsABakedShape) {
    VisualShape* box = nullptr;
    Material* m = nullptr;
    show([&](Scene& s) {
        addEye(s);
        m = &s.makeAsset<Material>("Red", Color{0.9f, 0.1f, 0.1f, 1});
        box = addStandingBox(s, {0, 0, 6}, m);
    });
    EXPECT_EQ(window().renderer().stats().bakedDraws, 1u);
    EXPECT_EQ(window().renderer().stats().instances, 0u);
    EXPECT_GT(middle().r, 150);

    box->enabled = false;
    frames(1);
    EXPECT_LT(middle().r, 60) << "a disabled baked shape still shows";

    box->enabled = true;
    m->color = {0.1f, 0.1f, 0.9f, 1};
    frames(1);
    EXPECT_LT(middle().r, 60) << "a recoloured baked shape keeps its old colour";
    EXPECT_GT(middle().b, 150);

    box->object().setLocalPosition({2, 0, 6});
    frames(1);
    EXPECT_LT(middle().b, 60) << "a moved baked shape still shows where it was";
    EXPECT_GT(right().b, 150) << "a moved baked shape is not drawn where it is now";
}

// Baked or drawn one by one, a shape looks the same: a wall's texture laid in cells, the
// sun, and a lamp near it. The two walls stand in one place, one shown at a time.
TEST_F(StandingBakePicture, BakedAndInstancedShapesLookTheSame) {
    VisualShape* walls[2] = {};
    Light* light = nullptr;
    show([&](Scene& s) {
        s.createRoot("Eye").addComponent<Camera>();
        SceneObject& sun = s.createRoot("Sun");
        sun.setLocalRotation(Quat::euler(50, 20, 0));
        sun.addComponent<Light>();
        s.engine().service<RenderSettings>().setAmbientLight({0.2f, 0.2f, 0.2f, 1});
        auto& t = s.makeAsset<Texture>("Cells", 4, 4, Color{1, 1, 1, 1});
        for (int i = 0; i < 4; ++i) t.setPixel(i, i, {20, 40, 200});
        auto& m = s.makeAsset<Material>("Wall", Color{0.8f, 0.7f, 0.6f, 1}, t.shared_from_this());
        m.cellWidth = 1.5f, m.cellHeight = 1.2f, m.cellsAcross = 2, m.cellsDown = 2;
        for (const bool standing : {false, true}) {
            SceneObject& o = s.createRoot(standing ? "Baked" : "OneByOne");
            o.setLocalPosition({1.2f, -0.5f, 7});
            o.setLocalRotation(Quat::euler(0, 35, 0));
            auto& wall = o.addComponent<VisualShape>(Kind::Box, Vec3{4, 5, 3}, &m);
            wall.standing = standing;
            wall.enabled = !standing;
            walls[standing ? 1 : 0] = &wall;
        }
        SceneObject& lamp = s.createRoot("Lamp");
        lamp.setLocalPosition({-1, 0.5f, 4});
        light = &lamp.addComponent<Light>();
        light->type = Light::Type::Point;
        light->range = 6;
        light->intensity = 2;
        light->enabled = false;
    });
    for (const bool lamp : {false, true}) {
        const char* name = lamp ? "by a lamp" : "by day";
        light->enabled = lamp;
        std::shared_ptr<Texture> pictures[2];
        for (const int shown : {0, 1}) {
            walls[shown]->enabled = true;
            walls[1 - shown]->enabled = false;
            frames(1);
            pictures[shown] = picture();
        }
        ASSERT_TRUE(pictures[0] && pictures[1]);
        // Region by region, the two pictures agree.
        double worst = 0;
        std::string where;
        for (int y = 0; y + 20 <= kHeight; y += 20) {
            for (int x = 0; x + 20 <= kWidth; x += 20) {
                const Mean a = meanOf(*pictures[0], x, y, 20, 20);
                const Mean b = meanOf(*pictures[1], x, y, 20, 20);
                const double d =
                    std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                if (d > worst) worst = d, where = std::to_string(x) + ", " + std::to_string(y);
            }
        }
        EXPECT_LE(worst, 4) << name << ", the worst at " << where;
    }
}

}  // namespace
}  // namespace bd::test
