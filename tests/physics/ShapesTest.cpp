#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Shapes.h"

namespace bd {
namespace {

WorldShape box(Vec3 at, Vec3 size, Quat turn = {}) {
    return makeWorldBox(at, turn, {}, size);
}
WorldShape sphere(Vec3 at, float radius) {
    return makeWorldSphere(at, {}, {}, radius);
}

TEST(Shapes, OverlapTestsAgreeWithTheGeometry) {
    const Vec3 unit{1, 1, 1};
    // Unit cubes standing on an edge: turned 45 degrees about z, the top is an edge along z
    // at height sqrt(1/2); turned about x, the bottom of the upper one is an edge along x.
    // Stacked, only the axis across both edges (y) can separate them.
    const Quat aboutZ = Quat::euler(0, 0, 45);
    const Quat aboutX = Quat::euler(45, 0, 0);
    struct Case {
        const char* name;
        WorldShape a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"boxes face to face, touching", box({}, unit), box({1, 0, 0}, unit), true},
        {"boxes with a gap", box({}, unit), box({1.01f, 0, 0}, unit), false},
        {"one box inside another", box({}, {4, 4, 4}), box({0.5f, 0, 0}, unit), true},
        {"negative size counts as its magnitude", box({}, {-1, -1, -1}), box({0.9f, 0, 0}, unit),
         true},
        // Both turned 45 degrees about y and set apart along their shared face normal: the
        // bounding boxes overlap, the boxes do not.
        {"turned boxes apart along a face normal", box({}, unit, Quat::euler(0, 45, 0)),
         box({0.75f, 0, 0.75f}, unit, Quat::euler(0, 45, 0)), false},
        {"turned boxes closer along a face normal", box({}, unit, Quat::euler(0, 45, 0)),
         box({0.65f, 0, 0.65f}, unit, Quat::euler(0, 45, 0)), true},
        {"crossed edges apart", box({}, unit, aboutZ), box({0, 1.45f, 0}, unit, aboutX), false},
        {"crossed edges touching", box({}, unit, aboutZ), box({0, 1.38f, 0}, unit, aboutX), true},
        {"sphere off a box corner", box({}, unit), sphere({0.9f, 0.9f, 0}, 0.5f), false},
        {"sphere over a box corner", box({}, unit), sphere({0.8f, 0.8f, 0}, 0.5f), true},
        {"sphere touching a face", sphere({1, 0, 0}, 0.5f), box({}, unit), true},
        {"sphere inside a box", sphere({}, 0.1f), box({}, unit), true},
        {"sphere off a turned box", box({}, unit, Quat::euler(0, 45, 0)),
         sphere({0.9f, 0, 0.9f}, 0.5f), false},
        {"spheres touching", sphere({}, 1), sphere({0, 3, 0}, 2), true},
        {"spheres apart", sphere({}, 1), sphere({0, 3.01f, 0}, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlaps(c.a, c.b), c.overlap);
        EXPECT_EQ(overlaps(c.b, c.a), c.overlap);
        if (c.overlap) {
            EXPECT_TRUE(boundsOf(c.a).overlaps(boundsOf(c.b)));
        }
    }
}

TEST(Shapes, BoundsEncloseATurnedBoxAndItsOffsetCentre) {
    const WorldShape turned = makeWorldBox({1, 0, 0}, Quat::euler(0, 90, 0), {0, 0, 2}, {2, 4, 6});
    const Aabb b = boundsOf(turned);
    // Turned 90 degrees, the local +z offset points along +x and the box's depth lies along x.
    EXPECT_NEAR(b.min.x, 0.0f, 1e-5f);
    EXPECT_NEAR(b.max.x, 6.0f, 1e-5f);
    EXPECT_NEAR(b.min.y, -2.0f, 1e-5f);
    EXPECT_NEAR(b.max.z, 1.0f, 1e-5f);
    EXPECT_TRUE(isFinite(b));
    EXPECT_FALSE(isFinite(boundsOf(sphere({std::nanf(""), 0, 0}, 1))));
}

}  // namespace
}  // namespace bd
