#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/ChaseCamera.h"
#include "platform/kits/DriverViews.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Body.h"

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
            views->chaseDistance = 10;
            views->chaseHeight = 3;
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

TEST_F(DriverViewsTest, TheChaseViewLooksAlongTheBusFromBehind) {
    expectNear(camera->position(), {90, 3, 50}, "behind");
    expectNear(forward(), {1, 0, 0}, "ahead");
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
    expectNear(camera->position(), {110, 3, 50}, "behind again");
    expectNear(camera->localPosition(), {}, "at the rig");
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
