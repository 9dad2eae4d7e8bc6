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
#include "platform/kits/VehicleKit.h"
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
    // The lens is in the rig's frame: the bus faces +X, so the lens's z is along +X.
    const Vec3 lens = views->chaseLens;
    expectNear(camera->position(), Vec3{90 + lens.z, 3 + lens.y, 50}, "behind and above");
    const Vec3 ahead = forward();
    EXPECT_GT(ahead.x, 0.9f) << "along the bus";
    EXPECT_LT(ahead.y, 0) << "tipped down";
    // With the game's chase camera over a 3.2 m tall, 12 m long bus, the bus must not hide
    // the road far past its nose: the sight line over the roof's front edge meets the road
    // within 13 m of the nose, and the roof of a car (1.5 m) within 8 m; the road just past
    // the nose, 25 m past it and the horizon all lie within the picture (30 degrees up or
    // down of the middle of a 60 degree view).
    auto& chase = *views->object().getComponent<ChaseCamera>();
    chase.distance = 12.4f;
    chase.height = 2.59f;
    chase.roofHeight = 3.2f;
    host.runFrames(1);
    const Vec3 eye = camera->position();
    const Vec3 roofEdge{106, 3.2f, 50};
    const float drop = (eye.y - roofEdge.y) / (roofEdge.x - eye.x);  // per metre ahead
    EXPECT_LT(roofEdge.y / drop, 13.0f) << "road hidden past the nose";
    EXPECT_LT((roofEdge.y - 1.5f) / drop, 8.0f) << "a car's roof hidden past the nose";
    auto inPicture = [&](Vec3 sight) {
        const float cosine = Vec3::dot(sight, ahead) / sight.length();
        return cosine > std::cos(30 * 3.14159265f / 180);
    };
    EXPECT_TRUE(inPicture(Vec3{106 + roofEdge.y / drop, 0, 50} - eye)) << "the road past the nose";
    EXPECT_TRUE(inPicture(Vec3{131, 0, 50} - eye)) << "the road 25 m ahead";
    EXPECT_TRUE(inPicture({1, 0, 0})) << "the horizon";
}

// The ground the kit's vehicles stand on, sloping up behind a bus at (100, 0, 50) facing +X
// at `grade` metres per metre.
class SlopeBehind : public VehicleGround {
  public:
    explicit SlopeBehind(float grade) : grade_(grade) {}
    std::optional<float> heightAt(float x, float) const override { return (100 - x) * grade_; }

  private:
    float grade_;
};

// Driving down a hillside, or with a rock standing behind the bus, the chase camera stays
// behind it above the ground, level, with the horizon, the bus and the ground ahead in
// view: it neither dives into the hill nor comes down onto the bus's roof.
TEST_F(DriverViewsTest, OnAHillsideTheChaseViewKeepsAboveTheGroundWithTheHorizonInView) {
    struct Case {
        const char* name;
        float grade;       // of the ground rising behind the bus
        float pitch;       // the bus's, nose down
        float rockHeight;  // of a rock 7 to 8 m behind the bus's middle; 0: none
    };
    const Case cases[] = {
        {"down a 45 degree hillside", 1.0f, 20, 0},
        {"a rock higher than the lens behind", 0, 0, 8.5f},
    };
    for (const Case& c : cases) {
        const SlopeBehind slope(c.grade);
        engine.service<VehicleKit>().addGround(slope);
        bus->setRotation(Quat::euler(-c.pitch, 90, 0));
        SceneObject* rock = nullptr;
        if (c.rockHeight > 0) {
            rock = &engine.scenes().activeScene()->createRoot("rock");
            rock->setPosition({92.5f, c.rockHeight / 2, 50});
            rock->addComponent<BoxCollider>(Vec3{}, Vec3{1, c.rockHeight, 6});
        }
        host.runFrames(2);
        const Vec3 at = camera->position();
        auto inPicture = [&](Vec3 sight) {
            return Vec3::dot(sight, forward()) / sight.length() > std::cos(30 * 3.14159265f / 180);
        };
        EXPECT_GE(at.y, *slope.heightAt(at.x, at.z) + views->chaseAboveGround - 1e-3f) << c.name;
        if (rock) {
            EXPECT_GT(at.y, c.rockHeight) << c.name << ": over the rock";
        }
        EXPECT_NEAR(100 - at.x, 10 - views->chaseLens.z, 1e-3f) << c.name << ": as far behind as on the flat";
        EXPECT_NEAR(camera->rotation().rotate({1, 0, 0}).y, 0, 1e-4f) << c.name << ": not rolled";
        EXPECT_TRUE(inPicture({1, 0, 0})) << c.name << ": the horizon";
        EXPECT_TRUE(inPicture(Vec3{106, 0, 50} - at)) << c.name << ": the road at the bus's nose";
        EXPECT_TRUE(inPicture(Vec3{125, 0, 50} - at)) << c.name << ": the road ahead";
        RaycastHit hit;
        const Vec3 roof{106, 3.2f, 50};
        EXPECT_FALSE(engine.service<PhysicsWorld>().raycast(at, roof - at, (roof - at).length(),
                                                            kAllLayers, hit))
            << c.name << ": the bus's roof in sight";
        engine.service<VehicleKit>().removeGround(slope);
        if (rock) rock->destroy();
    }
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
    const Vec3 lens = views->chaseLens;
    expectNear(camera->position(), Vec3{110 + lens.z, 3 + lens.y, 50}, "behind again");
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
    const Vec3 above = Vec3{100, 3 + views->chaseLens.y, 50};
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
