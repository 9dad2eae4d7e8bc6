/*
 * Checks ray casts against a small course of colliders whose distances, normals and hit points are
 * worked out by hand. A test first calls loadCourse, which builds the scene and starts the engine,
 * then casts through world() and reads the RaycastHit it filled in. Apart from the second pass of
 * the cart test, no frame is run before a cast, so the casts must work from the colliders as they
 * stand and not lean on what a physics step prepares.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "tests/physics/PhysicsFixture.h"

namespace bd::test {
namespace {

class RaycastTest : public ::testing::Test, public PhysicsFixture {
  protected:
    // The ground's top face is y = 0; a trigger canopy hangs over the origin; a wall on
    // layer 3 faces the origin at z = 9.5; a ball on layer 5 sits at x = 20; a box turned
    // by 45 degrees on layer 6 stands at z = -10.
    void loadCourse() {
        load([&](Scene& s) {
            // Hands back the object by reference, so that a caller can go on to turn it or change
            // its collider. The layer is set on the collider, not on the object.
            auto solid = [&](const char* name, Vec3 position, Vec3 size, int layer) -> auto& {
                auto& o = s.createRoot(name);
                o.setPosition(position);
                o.addComponent<BoxCollider>(Vec3{}, size).layer = layer;
                return o;
            };
            solid("ground", {0, -0.5f, 0}, {100, 1, 100}, 0);
            // Fills y = 1.5 to 2.5 on the ground's own layer. A cast down from y = 5 that counted
            // triggers would stop after 2.5 units instead of 5.
            solid("canopy", {0, 2, 0}, {4, 1, 4}, 0).getComponent<BoxCollider>()->isTrigger = true;
            solid("wall", {0, 1, 10}, {10, 2, 1}, 3);
            // The turn points a vertical edge at the origin. Casts along z run at x = 0.3 so that
            // they meet one slanted face and not the edge, where two normals would be equally
            // right.
            solid("diamond", {0, 1, -10}, {2, 2, 2}, 6).setRotation(Quat::euler(0, 45, 0));
            auto& ball = s.createRoot("ball");
            ball.setPosition({20, 1, 0});
            ball.addComponent<SphereCollider>(Vec3{}, 1.0f).layer = 5;
        });
    }
};

TEST_F(RaycastTest, FindsTheNearestSolidColliderOnTheMasksLayers) {
    loadCourse();
    // Both non-zero parts of a unit normal at 45 degrees, about 0.7071.
    const float k = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        LayerMask mask;
        const char* hit;  // null: no hit
        // Distance and normal are compared only when a hit is expected.
        float distance;
        Vec3 normal;
    };
    // Distances run to the face met first: from z = 20 the wall is met at its back, z = 10.5,
    // again 9.5 away, and the ball's surface at x = 19 is 9 from x = 10. A box that holds the
    // ray's origin is not hit.
    const Case cases[] = {
        {"down through a trigger onto the ground",
         {0, 5, 0},
         {0, -1, 0},
         100,
         kAllLayers,
         "ground",
         5,
         {0, 1, 0}},
        {"a direction of any length",
         {0, 5, 0},
         {0, -10, 0},
         100,
         kAllLayers,
         "ground",
         5,
         {0, 1, 0}},
        {"the ground's layer left out", {0, 5, 0}, {0, -1, 0}, 100, ~LayerMask{1}, nullptr, 0, {}},
        {"too short to reach", {0, 5, 0}, {0, -1, 0}, 4.9f, kAllLayers, nullptr, 0, {}},
        {"just long enough", {0, 5, 0}, {0, -1, 0}, 5, kAllLayers, "ground", 5, {0, 1, 0}},
        {"forward to the wall", {0.3f, 1, 0}, {0, 0, 1}, 100, kAllLayers, "wall", 9.5f, {0, 0, -1}},
        {"only the wall's layer",
         {0.3f, 1, 0},
         {0, 0, 1},
         100,
         LayerMask{1} << 3,
         "wall",
         9.5f,
         {0, 0, -1}},
        {"the wall's layer left out",
         {0.3f, 1, 0},
         {0, 0, 1},
         100,
         ~(LayerMask{1} << 3),
         nullptr,
         0,
         {}},
        {"the nearer of wall and turned box",
         {0.3f, 1, 20},
         {0, 0, -1},
         100,
         kAllLayers,
         "wall",
         9.5f,
         {0, 0, 1}},
        // The face with normal (k, 0, k) lies sqrt(2) - 0.3 in front of the box centre here.
        {"a turned box's slanted face",
         {0.3f, 1, 0},
         {0, 0, -1},
         100,
         kAllLayers,
         "diamond",
         10.3f - std::sqrt(2.0f),
         {k, 0, k}},
        {"a sphere", {10, 1, 0}, {1, 0, 0}, 100, kAllLayers, "ball", 9, {-1, 0, 0}},
        {"starting inside the ground", {0, -0.5f, 0}, {0, -1, 0}, 100, kAllLayers, nullptr, 0, {}},
        {"no direction", {0, 5, 0}, {0, 0, 0}, 100, kAllLayers, nullptr, 0, {}},
        {"a negative length", {0, 5, 0}, {0, -1, 0}, -1, kAllLayers, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        hit.distance = -7;  // cleared on a miss
        const bool found = world().raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
        // On a miss the collider is null, so the checks further down, which read through it, must
        // be skipped.
        if (!c.hit) {
            EXPECT_FALSE(found);
            EXPECT_EQ(hit.collider, nullptr);
            EXPECT_EQ(hit.distance, 0.0f);
            continue;
        }
        ASSERT_TRUE(found);
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->object().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
        // Distances are in world units whatever the direction's length. With direction (0, -10, 0)
        // and distance 5 the point is (0, 0, 0); without normalizing it would come out at y = -45.
        const Vec3 expectedPoint = c.origin + c.direction.normalized() * c.distance;
        EXPECT_NEAR(Vec3::distance(hit.point, expectedPoint), 0.0f, 1e-4f);
    }
}

// No step is run between a switch and the cast after it, so the casts must see the change at once.
TEST_F(RaycastTest, SwitchedOffAndInactiveCollidersAreNotHit) {
    loadCourse();
    RaycastHit hit;
    component<BoxCollider>("wall").setEnabled(false);
    EXPECT_FALSE(world().raycast({0.3f, 1, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    component<BoxCollider>("wall").setEnabled(true);
    // With the ground off, only the trigger canopy is left below the start, and that stops no ray.
    object("ground").setActive(false);
    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -1, 0}, 100, kAllLayers, hit));
    object("ground").setActive(true);
    EXPECT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 100, kAllLayers, hit));
    EXPECT_EQ(&hit.collider->object(), &object("ground"));
}

// A kinematic cart (a body) stands before the wall: a plain cast meets the cart, a cast
// among the fixed colliders the wall behind it, before and after a step has sorted them.
TEST_F(RaycastTest, ACastAmongTheFixedCollidersLooksThroughWhatMoves) {
    loadCourse();
    auto& cart = engine.scenes().activeScene()->createRoot("cart");
    cart.setPosition({0.3f, 1, 5});
    cart.addComponent<Body>().isKinematic = true;
    // The near face is at z = 5 - 1 = 4, well in front of the wall's at 9.5.
    cart.addComponent<BoxCollider>(Vec3{}, Vec3{2, 2, 2});
    // The pass without a step has to come first, as the same world serves both.
    for (const bool stepped : {false, true}) {
        SCOPED_TRACE(stepped ? "after a step" : "before any step");
        if (stepped) step();
        RaycastHit hit;
        ASSERT_TRUE(world().raycast({0.3f, 1, 0}, {0, 0, 1}, 100, kAllLayers, hit));
        EXPECT_EQ(&hit.collider->object(), &cart);
        EXPECT_NEAR(hit.distance, 4, 1e-4f);
        ASSERT_TRUE(world().raycastFixed({0.3f, 1, 0}, {0, 0, 1}, 100, kAllLayers, hit));
        EXPECT_EQ(&hit.collider->object(), &object("wall"));
        EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    }
}

TEST_F(RaycastTest, AColliderOnALayerOutOfRangeIsSkippedWithOneWarning) {
    loadCourse();
    // Shared between the log and the test, which reads the lines back. It is added after loading,
    // so that only what the casts log is counted.
    auto log = std::make_shared<CapturingLogSink>();
    engine.log().addSink(log);
    component<BoxCollider>("ground").layer = 40;
    RaycastHit hit;
    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -1, 0}, 100, kAllLayers, hit));
    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -1, 0}, 100, kAllLayers, hit));
    // Two casts met the same collider, yet only the first may warn; otherwise a cast made every
    // frame would flood the log.
    EXPECT_EQ(log->lines().size(), 1u);
    EXPECT_TRUE(log->contains(LogLevel::Warning,
                              "Collider on ground has layer 40, outside 0 to 31; ray casts do "
                              "not see it"));
}

}  // namespace
}  // namespace bd::test
