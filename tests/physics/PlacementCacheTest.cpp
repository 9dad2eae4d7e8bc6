#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/physics/PhysicsFixture.h"

namespace bd::test {
namespace {

using Journal = std::vector<std::string>;

// The world keeps the shapes of colliders that stand still and sorts the fixed ones once.
// Each case changes a fixed trigger (or what holds it) between two steps, in a way that the
// kept shape must notice, and expects the car standing at the origin to hear of it.
TEST(PlacementCache, AChangeToAFixedTriggerIsSeenAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(PhysicsFixture&)> change;
        Journal heard;
    };
    const Case cases[] = {
        {"its parent moves it over the car",
         [](PhysicsFixture& f) { f.object("holder").setLocalPosition({5, 0, 0}); },
         {"zone:enter:car", "car:enter:zone"}},
        {"its parent turns it over the car",
         [](PhysicsFixture& f) {
             f.object("holder").setLocalRotation(Quat::axisAngle({0, 1, 0}, 180));
         },
         {"zone:enter:car", "car:enter:zone"}},
        {"its box grows over the car",
         [](PhysicsFixture& f) { f.component<BoxCollider>("zone").size = {20, 2, 20}; },
         {"zone:enter:car", "car:enter:zone"}},
        {"the holder is switched off and a copy is switched on over the car",
         [](PhysicsFixture& f) {
             f.object("holder").setActive(false);
             f.object("late").setActive(true);
         },
         {"late:enter:car", "car:enter:late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        f.load([&](Scene& s) {
            auto& holder = s.createRoot("holder");
            holder.setPosition({-5, 0, 0});
            addZone(f.journal, holder.addChild("zone"), {-10, 0, 0});
            auto& late = s.createRoot("late");
            addZone(f.journal, late, {0, 0, 0});
            late.setActive(false);
            addCar(f.journal, s.createRoot("car"), {0, 0, 0});
        });
        f.step(2);
        EXPECT_TRUE(f.take().empty());
        c.change(f);
        f.step();
        EXPECT_EQ(f.take(), c.heard);
    }
}

TEST(PlacementCache, AFixedColliderTurnedSolidEndsItsPairWithAnExit) {
    PhysicsFixture f;
    f.load([&](Scene& s) {
        addZone(f.journal, s.createRoot("zone"), {0, 0, 0});
        addCar(f.journal, s.createRoot("car"), {0, 0, 0});
    });
    f.step();
    EXPECT_EQ(f.take(), (Journal{"zone:enter:car", "car:enter:zone"}));
    f.component<BoxCollider>("zone").isTrigger = false;
    f.step();
    EXPECT_EQ(f.take(), (Journal{"zone:exit:car", "car:exit:zone"}));
}

// Switching colliders on and off is seen at once; a fixed collider moved is seen where it is
// from the next step.
TEST(PlacementCache, ARayCastSeesWhatWasSwitchedSinceTheLastStep) {
    PhysicsFixture f;
    f.load([&](Scene& s) {
        auto& wall = s.createRoot("wall");
        wall.setPosition({0, 0, 10});
        wall.addComponent<BoxCollider>(Vec3{}, Vec3{4, 4, 1});
    });
    f.step();
    RaycastHit hit;
    ASSERT_TRUE(f.world().raycast({0, 0, 0}, {0, 0, 1}, 50, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    f.object("wall").setPosition({0, 0, 20});
    f.step();
    ASSERT_TRUE(f.world().raycast({0, 0, 0}, {0, 0, 1}, 50, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);

    f.object("wall").setActive(false);
    EXPECT_FALSE(f.world().raycast({0, 0, 0}, {0, 0, 1}, 50, kAllLayers, hit));
    f.object("wall").setActive(true);
    f.component<BoxCollider>("wall").setEnabled(false);
    EXPECT_FALSE(f.world().raycast({0, 0, 0}, {0, 0, 1}, 50, kAllLayers, hit));
}

// A collider destroyed after a ray cast refreshed the list must not stay in the sorted
// lists of the next step (the sanitizer build sees a stale one).
TEST(PlacementCache, AColliderDestroyedBetweenStepsLeavesTheSortedLists) {
    PhysicsFixture f;
    f.load([&](Scene& s) {
        addZone(f.journal, s.createRoot("zone"), {0, 0, 0});
        addZone(f.journal, s.createRoot("other"), {30, 0, 0});
        addCar(f.journal, s.createRoot("car"), {10, 0, 0});
    });
    f.step();
    f.object("zone").destroy();
    f.step();  // the destroy is carried out at the end of this frame
    RaycastHit hit;
    f.world().raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, hit);
    f.object("car").setPosition({30, 0, 0});
    f.step();
    EXPECT_EQ(f.take(), (Journal{"other:enter:car", "car:enter:other"}));
}

}  // namespace
}  // namespace bd::test
