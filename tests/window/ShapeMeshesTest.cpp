// The shapes' meshes: closed where they should be, the right size, normals of length 1.
#include "platform/window/ShapeMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace bd::gl {
namespace {

struct Bounds {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
Bounds boundsOf(const Mesh& m) {
    Bounds b;
    for (const Vertex& v : m.vertices) {
        b.lo = {std::min(b.lo.x, v.px), std::min(b.lo.y, v.py), std::min(b.lo.z, v.pz)};
        b.hi = {std::max(b.hi.x, v.px), std::max(b.hi.y, v.py), std::max(b.hi.z, v.pz)};
    }
    return b;
}

void expectWellFormed(const Mesh& m, const char* what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    EXPECT_EQ(m.indices.size() % 3, 0u) << what;
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
    for (const Vertex& v : m.vertices)
        EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 1e-4) << what;
}

TEST(ShapeMeshes, UnitShapesFillTheUnitBox) {
    struct Case {
        const char* name;
        Mesh mesh;
        Vec3 lo, hi;
    };
    const Case cases[] = {
        {"box", unitBox(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", unitCylinder(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", unitSphere(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule 1:3", unitCapsule(3), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        // A capsule shorter than it is wide is a sphere.
        {"capsule 1:0.2", unitCapsule(0.2f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", unitPlane(), {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        expectWellFormed(c.mesh, c.name);
        const Bounds b = boundsOf(c.mesh);
        for (auto [got, want] : {std::pair{b.lo, c.lo}, std::pair{b.hi, c.hi}}) {
            EXPECT_NEAR(got.x, want.x, 1e-3) << c.name;
            EXPECT_NEAR(got.y, want.y, 1e-3) << c.name;
            EXPECT_NEAR(got.z, want.z, 1e-3) << c.name;
        }
    }
}

// The renderer leaves out the backs of closed shapes, so every triangle of every level of
// detail must face outwards (the cross product of its first two edges pointing out): one
// turned the wrong way is a hole in the shape. The corner box also has to light each face with that face's
// normal, which sits on the last corner of each of its triangles.
TEST(ShapeMeshes, ClosedShapesFaceOutwardsAtEveryDetail) {
    using Kind = VisualShape::Kind;
    for (const Kind kind : {Kind::Box, Kind::Cylinder, Kind::Sphere, Kind::Capsule}) {
        for (int detail = 0; detail < kDetailLevels; ++detail) {
            const Mesh m = unitMesh(kind, 25, detail);
            const std::string what =
                "kind " + std::to_string(static_cast<int>(kind)) + " detail " + std::to_string(detail);
            expectWellFormed(m, what.c_str());
            for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                const Vertex& a = m.vertices[m.indices[t]];
                const Vertex& b = m.vertices[m.indices[t + 1]];
                const Vertex& c = m.vertices[m.indices[t + 2]];
                const Vec3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pc{c.px, c.py, c.pz};
                const Vec3 u = pb - pa, v = pc - pa;
                const Vec3 facing{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
                if (facing.length() < 1e-6f) continue;  // a sliver at a pole
                // Every shape here is convex around its centre.
                EXPECT_GT(Vec3::dot(facing, pa + pb + pc), 0) << what << " triangle " << t / 3;
                if (kind == Kind::Box && detail > 0) {
                    const Vec3 n = facing.normalized();
                    EXPECT_NEAR(Vec3::dot(n, {c.nx, c.ny, c.nz}), 1, 1e-4) << what << " triangle " << t / 3;
                }
            }
        }
    }
    EXPECT_EQ(unitMesh(Kind::Box, 0, 1).vertices.size(), 8u);
}

// Scaled to its height, a capsule's caps stay round: at a quarter of the diameter below
// the top, it is still wider than its straight side would make a cylinder's cap.
TEST(ShapeMeshes, CapsuleHasRoundCapsAndAStraightSide) {
    const float h = 4;  // four diameters high
    const Mesh m = unitCapsule(h);
    float widestAtMiddle = 0, widestNearTop = 0;
    for (const Vertex& v : m.vertices) {
        const float r = std::sqrt(v.px * v.px + v.pz * v.pz);
        const float yInDiameters = v.py * h;
        if (std::abs(yInDiameters) <= 1.5f + 1e-3f) widestAtMiddle = std::max(widestAtMiddle, r);
        if (yInDiameters > h / 2 - 0.1f) widestNearTop = std::max(widestNearTop, r);
    }
    EXPECT_NEAR(widestAtMiddle, 0.5f, 1e-3);
    EXPECT_LT(widestNearTop, 0.35f);
}

TEST(ShapeMeshes, StripFollowsItsPathAtItsWidth) {
    const Mesh m = stripMesh({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 4, 0.1f);
    expectWellFormed(m, "strip");
    ASSERT_EQ(m.vertices.size(), 6u);
    // Across the first point: 2 m either side of x = 0, raised.
    EXPECT_NEAR(m.vertices[0].px, -2, 1e-4);
    EXPECT_NEAR(m.vertices[1].px, 2, 1e-4);
    EXPECT_NEAR(m.vertices[0].py, 0.1f, 1e-6);
    // At the end, heading +X, the band is across z.
    EXPECT_NEAR(m.vertices[4].pz, 12, 1e-4);
    EXPECT_NEAR(m.vertices[5].pz, 8, 1e-4);
    // v runs along in metres.
    EXPECT_NEAR(m.vertices[5].v, 20, 1e-4);
}

TEST(ShapeMeshes, DegenerateInputGivesAnEmptyMesh) {
    EXPECT_TRUE(stripMesh({}, 4, 0).indices.empty());
    EXPECT_TRUE(stripMesh({{0, 0, 0}}, 4, 0).indices.empty());
    EXPECT_TRUE(heightFieldMesh({1, 2, 3}, 3, 10, 10).indices.empty());  // one row
    EXPECT_TRUE(heightFieldMesh({1, 2, 3, 4}, 0, 10, 10).indices.empty());
    EXPECT_TRUE(heightFieldMesh({1, 2, 3, 4}, 1, 10, 10).indices.empty());
}

TEST(ShapeMeshes, HeightFieldSpansItsSizeWithItsHeights) {
    // 3 columns by 2 rows, the middle column raised; a trailing height (not a whole row)
    // is left out, and a non-finite height lies flat.
    const Mesh m = heightFieldMesh({0, 2, 0, 0, 2, std::nanf(""), 9}, 3, 10, 4);
    expectWellFormed(m, "height field");
    ASSERT_EQ(m.vertices.size(), 6u);
    const Bounds b = boundsOf(m);
    EXPECT_NEAR(b.lo.x, -5, 1e-4);
    EXPECT_NEAR(b.hi.x, 5, 1e-4);
    EXPECT_NEAR(b.lo.z, -2, 1e-4);
    EXPECT_NEAR(b.hi.z, 2, 1e-4);
    EXPECT_NEAR(b.hi.y, 2, 1e-4);
    EXPECT_EQ(m.vertices[5].py, 0);
    // The left slope rises to the right: its normal leans left.
    EXPECT_LT(m.vertices[0].nx, 0);
}

}  // namespace
}  // namespace bd::gl
