/*
 * Checks how a body's velocity, damping, sleep and requested moves turn into the position and
 * rotation of its scene object. Values set on the body reach the object when step() runs, at 1/60
 * s a step, so the tests set them, step, and then read the object. Where a trigger zone is
 * involved, the journal shows in which step the contact was noticed.
 */
#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

namespace bd::test {
namespace {

using Journal = std::vector<std::string>;

class BodyTest : public ::testing::Test, public PhysicsFixture {
  protected:
    // One body on the object "car" at the origin, inside no volume.
    Body& loadCar() {
        load([&](Scene& s) { addCar(journal, s.createRoot("car"), {0, 0, 0}); });
        return component<Body>("car");
    }
};

TEST_F(BodyTest, VelocityMovesTheObjectByGameTime) {
    Body& body = loadCar();
    body.velocity = {6, 0, -3};
    step(60);
    EXPECT_NEAR(object("car").position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(object("car").position().z, -3.0f, 1e-3f);

    engine.clock().setTimeScale(0.5f);
    step(60);
    // The second 60 steps run at half time scale and add 3 to the 6 already covered.
    EXPECT_NEAR(object("car").position().x, 9.0f, 1e-3f);
}

TEST_F(BodyTest, DampingTakesVelocityAwayEachStep) {
    Body& body = loadCar();
    body.velocity = {30, 0, 0};
    body.linearDamping = 30;
    step();
    // One step of 1/60 s at damping 30: 30 / (1 + 0.5).
    EXPECT_NEAR(body.velocity.x, 20.0f, 1e-3f);
    // The object moves by the damped 20, not the original 30, so damping comes before the move
    // within a step.
    EXPECT_NEAR(object("car").position().x, 20.0f / 60.0f, 1e-4f);
    step(120);
    EXPECT_LT(body.velocity.x, 1e-3f);
}

TEST_F(BodyTest, SleepStopsTheBodyAndAFreshVelocityWakesIt) {
    Body& body = loadCar();
    body.velocity = {6, 0, 0};
    body.angularVelocity = {0, 90, 0};
    body.sleep();
    EXPECT_TRUE(body.isSleeping());
    EXPECT_EQ(body.velocity, Vec3{});
    EXPECT_EQ(body.angularVelocity, Vec3{});
    step(10);
    EXPECT_EQ(object("car").position(), Vec3{});
    EXPECT_TRUE(body.isSleeping());

    // Assigning the field is enough to wake the body, and the waking step already moves it: 6 / 60
    // = 0.1.
    body.velocity = {6, 0, 0};
    step();
    EXPECT_FALSE(body.isSleeping());
    EXPECT_NEAR(object("car").position().x, 0.1f, 1e-4f);

    body.sleep();
    body.wakeUp();
    EXPECT_FALSE(body.isSleeping());
}

TEST_F(BodyTest, AngularVelocityTurnsTheObjectInDegreesPerSecond) {
    Body& body = loadCar();
    body.angularVelocity = {0, 90, 0};
    step(60);
    // The tolerance leaves room for rounding gathered over 60 small turns.
    EXPECT_NEAR(object("car").rotation().yaw(), 90.0f, 0.05f);
}

TEST_F(BodyTest, AKinematicBodyIgnoresItsVelocityAndMovesAtTheNextStep) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("zone"), {10, 0, 0});
        addCar(journal, s.createRoot("car"), {0, 0, 0});
    });
    Body& body = component<Body>("car");
    body.isKinematic = true;
    body.velocity = {6, 0, 0};
    step(5);
    EXPECT_EQ(object("car").position(), Vec3{});

    body.movePosition({10, 0, 0});
    body.moveRotation(Quat::euler(0, 45, 0));
    // Requested moves wait for the step, so neither the object nor the journal shows them yet.
    EXPECT_EQ(object("car").position(), Vec3{});
    EXPECT_TRUE(take().empty());
    step();
    EXPECT_EQ(object("car").position(), (Vec3{10, 0, 0}));
    EXPECT_NEAR(object("car").rotation().yaw(), 45.0f, 1e-3f);
    // The move is made before the pairs are looked for, so it is seen in the same step.
    EXPECT_EQ(take(), (Journal{"zone:enter:car", "car:enter:zone"}));
    // The move is used up by one step, and the velocity of 6, which would add 0.3 in three steps,
    // still has no effect.
    step(3);
    EXPECT_EQ(object("car").position(), (Vec3{10, 0, 0}));
}

TEST_F(BodyTest, ABodyOnAnInactiveObjectKeepsItsMoveUntilItIsActive) {
    Body& body = loadCar();
    object("car").setActive(false);
    body.velocity = {6, 0, 0};
    body.movePosition({0, 5, 0});
    step(3);
    EXPECT_EQ(object("car").position(), Vec3{});
    object("car").setActive(true);
    step();
    EXPECT_NEAR(object("car").position().y, 5.0f, 1e-5f);
    // The waiting move and the velocity both act in the first active step. The x of 0.1 is one
    // step's worth; had the three inactive steps counted, it would be 0.4.
    EXPECT_NEAR(object("car").position().x, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace bd::test
