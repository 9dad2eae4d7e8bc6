#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/ChaseCamera.h"
#include "platform/kits/DriverViews.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd::test {
namespace {

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// A bus turned to face +X at (100, 0, 50), and the driving camera's rig behind it.
class DriverViewsTest : public ::testing::Test {
  protected:
    DriverViewsTest() : host(engine, 60) {
        engine.scenes().addToBuild("World", [this](Scene& s) {
            SceneObject& b = s.createRoot("bus");
            b.setPosition({100, 0, 50});
            b.setRotation(Quat::euler(0, 90, 0));
            b.addComponent<Body>().isKinematic = true;
            b.addComponent<VehicleController>();
            bus = &b;
            SceneObject& rig = s.createRoot("rig");
            auto& chase = rig.addComponent<ChaseCamera>();
            chase.distance = 10;
            chase.height = 3;
            views = &rig.addComponent<DriverViews>();
            camera = &rig.addChild("camera");
            views->camera = camera;
        });
        engine.start();
        host.runFrames(1);
    }
    Vec3 forward() const { return camera->rotation().rotate({0, 0, 1}); }

    Engine engine;
    HeadlessHost host;
    SceneObject* bus = nullptr;
    SceneObject* camera = nullptr;
    DriverViews* views = nullptr;
};

TEST_F(DriverViewsTest, TheChaseViewLooksOverTheBusAtTheRoadAhead) {
    const Vec3 lens = views->chaseLens;
    expectNear(camera->position(), Vec3{90, 3, 50} + lens, "behind and above");
    const Vec3 ahead = forward();
    EXPECT_GT(ahead.x, 0.9f) << "along the bus";
    EXPECT_LT(ahead.y, 0) << "tipped down";
    // A 3 m tall, 12 m long bus must not hide the road 25 m past its nose: the sight line
    // to it clears the roof at the nose, and lies within the picture (30 degrees up or
    // down of the middle of a 60 degree view).
    const Vec3 nose{106, 0, 50}, road{131, 0, 50};
    const Vec3 eye = camera->position();
    const float t = (nose.x - eye.x) / (road.x - eye.x);
    EXPECT_GT(eye.y + (road.y - eye.y) * t, 3.0f);
    const Vec3 sight = road - eye;
    const float cosine = (sight.x * ahead.x + sight.y * ahead.y + sight.z * ahead.z) /
                         std::sqrt(sight.x * sight.x + sight.y * sight.y + sight.z * sight.z);
    EXPECT_GT(cosine, std::cos(30 * 3.14159265f / 180));
}

TEST_F(DriverViewsTest, TheToggleTakesTheCameraToTheDriversSeatAndBack) {
    engine.input().pressAction(DriveAction::ToggleView);
    host.runFrames(1);
    EXPECT_EQ(views->view(), DriverViews::View::Cab);
    // The seat is left of the centre line and ahead: in a bus facing +X, left is +Z.
    expectNear(camera->position(), Vec3{100, 0, 50} + Vec3{6.15f, 2.3f, 0.6f}, "seat");
    expectNear(forward(), {1, 0, 0}, "ahead");

    bus->setPosition({120, 0, 50});
    host.runFrames(1);
    expectNear(camera->position(), Vec3{126.15f, 2.3f, 50.6f}, "the seat moves with the bus");

    views->ToggleView();
    host.runFrames(1);
    expectNear(camera->position(), Vec3{110, 3, 50} + views->chaseLens, "behind again");
    expectNear(camera->localPosition(), views->chaseLens, "at the rig's lens");
}

TEST_F(DriverViewsTest, TheChaseViewsComeInFrontOfAWallBetweenThemAndTheBus) {
    // The bus faces +X: behind it is -X, its right -Z. A look to the left swings the camera
    // round to the bus's right, looking across it.
    struct Case {
        const char* wall;
        Vec3 at, size;
        std::optional<DriveAction> press;
        float distance;  // from above the bus to the camera: the wall's face less 0.4 m
    };
    const Case cases[] = {
        {"behind", {94, 3, 50}, {0.5f, 20, 20}, {}, 5.75f - 0.4f},
        {"right",
         {100, 3, 45},
         {40, 20, 0.5f},
         DriveAction::LookLeft,
         4.75f / std::cos(15 * 3.14159265f / 180) - 0.4f},
    };
    const Vec3 above = Vec3{100, 3, 50} + views->chaseLens;
    for (const Case& c : cases) {
        SceneObject& wall = engine.scenes().activeScene()->createRoot(c.wall);
        wall.setPosition(c.at);
        wall.addComponent<BoxCollider>(Vec3{}, c.size);
        if (c.press) engine.input().pressAction(*c.press);
        host.runFrames(2);
        const Vec3 at = camera->position();
        EXPECT_NEAR((at - above).length(), c.distance, 1e-2f) << c.wall;
        RaycastHit hit;
        EXPECT_FALSE(engine.service<PhysicsWorld>().raycast(above, at - above,
                                                            (at - above).length(), kAllLayers, hit))
            << c.wall << ": the way from above the bus to the camera is clear";
        wall.destroy();
    }
}

TEST_F(DriverViewsTest, ALookTurnsTheViewToThatSideUntilPressedAgain) {
    struct Case {
        DriveAction press;
        int look;
        Vec3 forward;  // the bus faces +X: its left is +Z, its right -Z
    };
    const Case cases[] = {
        {DriveAction::LookLeft, -1, {0.259f, 0, 0.966f}},
        {DriveAction::LookLeft, 0, {1, 0, 0}},
        {DriveAction::LookRight, 1, {0.259f, 0, -0.966f}},
        {DriveAction::LookLeft, -1, {0.259f, 0, 0.966f}},
    };
    views->chaseTiltDegrees = 0;  // the look's direction alone
    host.runFrames(1);
    for (bool cab : {false, true}) {
        if (cab) views->ToggleView();
        for (const Case& c : cases) {
            engine.input().pressAction(c.press);
            host.runFrames(1);
            EXPECT_EQ(views->look(), c.look);
            expectNear(forward(), c.forward, cab ? "from the seat" : "round the bus");
        }
        // Switching views looks ahead again.
        views->ToggleView();
        host.runFrames(1);
        EXPECT_EQ(views->look(), 0);
        if (cab) views->ToggleView();
    }
}

}  // namespace
}  // namespace bd::test
