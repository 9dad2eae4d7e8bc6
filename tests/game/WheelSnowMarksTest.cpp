/*
 * Runs a small headless game with a bus on a ground slab and checks where WheelSnowMarks puts each
 * wheel's track, which way it turns it and when it draws. SnowRun builds the scene while its
 * constructor runs, lets a tweak rearrange it, and keeps raw pointers to the parts in a SnowScene.
 * A test then sets the body's velocity, runs a frame and reads the trail objects back. Velocity
 * has to be set before the frame, because heading and drawing are both worked out from it during
 * that frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Scripts/WheelSnowMarks.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/TrailRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "tests/game/GameFixture.h"

namespace bd::test {
namespace {

// A bus over a ground slab whose top face is y = 0. The bus's box rides from y = 1 to 2;
// its two wheels (radius 0.5, suspension 0.3) rest on the ground at x = -1 and x = 1, each
// with a track object of its own. The tweak runs last and may rearrange any of it.
struct SnowScene {
    WheelSnowMarks* marks = nullptr;
    SceneObject* ground = nullptr;
    SceneObject* bus = nullptr;
    // Stays null when the run is built without a body, so setVelocity must not be called on such a
    // run.
    Body* body = nullptr;
    // Index 0 is the left wheel and 1 the right, the same order as the bus's children and the
    // entries in marks->wheels.
    TrailRenderer* trail[2] = {};
};

using Tweak = std::function<void(Scene&, SnowScene&)>;

class SnowRun : public GameRun {
  public:
    explicit SnowRun(const Tweak& tweak = {}, bool withBody = true) {
        // The builder holds the tweak by reference, so it has to run while the constructor's
        // argument is still alive; engine.start() below builds the scene in time.
        engine.scenes().addToBuild("Test", [&, withBody](Scene& s) {
            scene.ground = &s.createRoot("ground");
            scene.ground->setPosition({0, -0.5f, 0});
            scene.ground->addComponent<BoxCollider>(Vec3{}, Vec3{100, 1, 100});
            scene.bus = &s.createRoot("bus");
            scene.bus->setPosition({0, 0.5f, 0});
            if (withBody) scene.body = &scene.bus->addComponent<Body>();
            // The box starts 0.5 above the wheel centres, so rays cast downwards from a wheel or
            // from the bus's origin begin beneath it and cannot hit it.
            scene.bus->addComponent<BoxCollider>(Vec3{0, 1, 0}, Vec3{2, 1, 4});
            scene.marks = &scene.bus->addComponent<WheelSnowMarks>();
            for (int i = 0; i < 2; ++i) {
                const std::string name = i == 0 ? "left" : "right";
                auto& wheel = scene.bus->addChild(name);
                wheel.setLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
                auto& collider = wheel.addComponent<WheelCollider>(0.5f, 0.3f);
                auto& track = s.createRoot(name + "Track");
                scene.trail[i] = &track.addComponent<TrailRenderer>();
                scene.marks->wheels.push_back({name, &collider, &wheel, scene.trail[i]});
            }
            if (tweak) tweak(s, scene);
        });
        engine.start();
    }
    void setVelocity(Vec3 v) { scene.body->velocity = v; }
    void frame() { host.runFrames(1); }

    SnowScene scene;
};

Vec3 forwardOf(const SceneObject& o) {
    return o.rotation().rotate({0, 0, 1});
}
Vec3 upOf(const SceneObject& o) {
    return o.rotation().rotate({0, 1, 0});
}

void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(WheelSnowMarks, TrailsStartSwitchedOff) {
    // Already moving when the scene loads: only the first late update may switch them on.
    SnowRun run([](Scene&, SnowScene& sc) { sc.body->velocity = {0, 0, 2}; });
    // Checked before any frame has run, so this sees the state left by loading alone, although the
    // body already has speed.
    EXPECT_FALSE(run.scene.trail[0]->emitting);
    EXPECT_FALSE(run.scene.trail[1]->emitting);
    run.frame();
    EXPECT_TRUE(run.scene.trail[0]->emitting);
}

TEST(WheelSnowMarks, TracksLieOnTheGroundAlongTheSlideAndDrawOnlyWhileMoving) {
    struct Case {
        const char* what;
        Vec3 velocity;
        bool draws;
        Vec3 forward;  // of the track; zero: no heading, so no rotation
    };
    // The three slow cases bracket two limits: drawing needs 0.05, while a heading is still taken
    // from the velocity at 0.04 but no longer at 0.03. The last case shows that drawing goes by
    // the whole velocity: falling at 2 draws, though nothing of it is left along the ground.
    const Case cases[] = {
        {"driving ahead", {0, 0, 3}, true, {0, 0, 1}},
        {"sliding sideways", {2, 0, 0}, true, {1, 0, 0}},
        {"ahead and sinking: the drop is projected out", {0, -1, 1}, true, {0, 0, 1}},
        {"at exactly the least speed", {0.05f, 0, 0}, true, {1, 0, 0}},
        {"just below the least speed, still heading its way", {0.04f, 0, 0}, false, {1, 0, 0}},
        {"too slow for a heading: the bus's forward", {0.03f, 0, 0}, false, {0, 0, 1}},
        {"standing still", {0, 0, 0}, false, {0, 0, 1}},
        {"straight down: no heading left", {0, -2, 0}, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnowRun run;
        run.setVelocity(c.velocity);
        run.frame();
        for (int i = 0; i < 2; ++i) {
            const SceneObject& track = run.scene.trail[i]->object();
            // Read after the frame, since the moving body may have carried the wheel along; the
            // track must match where the wheel ended up.
            const Vec3 wheel = run.scene.bus->child(i)->position();
            expectNear(track.position(), {wheel.x, 0.004f, wheel.z}, "on the ground under it");
            EXPECT_EQ(run.scene.trail[i]->emitting, c.draws);
            if (c.forward.length() == 0) {
                // Exact equality works because the track keeps the identity rotation it was
                // created with.
                EXPECT_EQ(track.rotation(), Quat{});
            } else {
                expectNear(forwardOf(track), c.forward, "forward");
                expectNear(upOf(track), {0, 1, 0}, "up");
            }
        }
    }
}

TEST(WheelSnowMarks, OnASlopeTheTrackFollowsTheSurface) {
    // The ground tilted 30 degrees about z; the right wheel touches it, the left one is out
    // of its suspension's reach and finds it with the longer fallback ray.
    const Quat tilt = Quat::euler(0, 0, 30);
    // At height 1.2 the right wheel is about 0.55 above the slope, inside its reach of 0.5 + 0.3 =
    // 0.8. The left one is about 1.7 above it, hence the ray of 5.
    SnowRun run([&](Scene&, SnowScene& sc) {
        sc.ground->setRotation(tilt);
        sc.bus->setPosition({0, 1.2f, 0});
        sc.marks->rayDistance = 5;
        sc.marks->surfaceOffset = 0.1f;
    });
    run.setVelocity({3, 0, 0});
    run.frame();
    const Vec3 normal = tilt.rotate({0, 1, 0});
    for (int i = 0; i < 2; ++i) {
        const SceneObject& track = run.scene.trail[i]->object();
        SCOPED_TRACE(track.name());
        EXPECT_TRUE(run.scene.trail[i]->emitting);
        expectNear(upOf(track), normal, "up is the contact normal");
        // The velocity along x loses its part along the normal, which leaves the direction (0.866,
        // 0.5, 0), that is, x turned by the same 30 degrees.
        expectNear(forwardOf(track), tilt.rotate({1, 0, 0}), "forward runs up the slope");
        // Measured from the slab's centre: 0.5 to its top face plus the offset of 0.1, so 0.6
        // along the normal wherever on the slope the track lies.
        EXPECT_NEAR(Vec3::dot(track.position() - Vec3{0, -0.5f, 0}, normal), 0.5f + 0.1f, 1e-3f)
            << "lifted by the offset along the normal";
    }
}

TEST(WheelSnowMarks, WithoutAWheelContactTheFallbackRayFindsTheGround) {
    struct Case {
        const char* what;
        Tweak tweak;
        bool found;
        float x, y;  // of the right wheel's track
    };
    const auto lift = [](float height) {
        // Height is captured by value because the returned tweak runs after lift has returned.
        return [height](Scene&, SnowScene& sc) { sc.bus->setPosition({0, height, 0}); };
    };
    // The wheel reaches 0.8 below its centre, so 0.95 leaves only the fallback ray, and 1.05 is
    // past the default length of that too.
    const Case cases[] = {
        {"suspension out of reach, ray within", lift(0.95f), true, 1, 0.004f},
        {"out of reach of both", lift(1.05f), false, 0, 0},
        {"a longer ray",
         [](Scene&, SnowScene& sc) {
             sc.bus->setPosition({0, 3, 0});
             sc.marks->rayDistance = 3.5f;
         },
         true, 1, 0.004f},
        {"the ground's layer masked out",
         [](Scene&, SnowScene& sc) {
             sc.bus->setPosition({0, 0.95f, 0});
             sc.ground->getComponent<BoxCollider>()->layer = 3;
             sc.marks->groundMask = kAllLayers & ~(LayerMask{1} << 3);
         },
         false, 0, 0},
        {"a trigger under the wheel is no ground",
         [](Scene& s, SnowScene& sc) {
             sc.bus->setPosition({0, 0.95f, 0});
             auto& zone = s.createRoot("zone");
             zone.setPosition({0, 0.2f, 0});
             // The zone's top is at 0.25, only 0.7 below the wheel and so within reach of the
             // suspension as well as the ray. Counting it as ground would put the track at 0.254
             // instead of 0.004.
             zone.addComponent<BoxCollider>(Vec3{}, Vec3{10, 0.1f, 10}).isTrigger = true;
         },
         true, 1, 0.004f},
        {"no collider: the ray runs down the visual's own axis",
         [](Scene& s, SnowScene& sc) {
             for (auto& wheel : sc.marks->wheels) {
                 wheel.collider = nullptr;
                 wheel.visual->setRotation(Quat::euler(0, 0, 90));  // its down is +x
             }
             auto& wall = s.createRoot("wall");
             // The wall's near face is at 1.8 - 0.1 = 1.7, which is 0.7 from the right wheel. Its
             // normal points to -x, so the offset moves the track back to 1.696.
             wall.setPosition({1.8f, 0.5f, 0});
             wall.addComponent<BoxCollider>(Vec3{}, Vec3{0.2f, 3, 3});
         },
         true, 1.7f - 0.004f, 0.5f},
        {"no collider nor visual: the ray starts at the bus",
         [](Scene&, SnowScene& sc) {
             for (auto& wheel : sc.marks->wheels) wheel.collider = nullptr, wheel.visual = nullptr;
         },
         true, 0, 0.004f},
        {"no visual: the ray starts at the collider, straight down",
         [](Scene&, SnowScene& sc) {
             sc.bus->setPosition({0, 0.95f, 0});
             for (auto& wheel : sc.marks->wheels) {
                 // Turned so that the collider's own down is +x, where there is nothing to hit;
                 // the track is found only if the ray goes down in world space.
                 wheel.collider->object().setRotation(Quat::euler(0, 0, 90));
                 wheel.visual = nullptr;
             }
         },
         true, 1, 0.004f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnowRun run(c.tweak);
        // Moving in every case, so emitting depends on nothing but whether ground was found.
        run.setVelocity({0, 0, 1});
        run.frame();
        TrailRenderer& trail = *run.scene.trail[1];
        EXPECT_EQ(trail.emitting, c.found);
        if (c.found) {
            expectNear(trail.object().position(), {c.x, c.y, run.scene.bus->position().z},
                       "at the contact");
        } else {
            // The track was created at the origin, and a wheel that finds no ground must not move
            // it.
            expectNear(trail.object().position(), {}, "left where it was");
        }
    }
}

TEST(WheelSnowMarks, LeavingTheGroundStopsTheTrackInThatFrame) {
    SnowRun run;
    run.setVelocity({0, 0, 2});
    run.frame();
    ASSERT_TRUE(run.scene.trail[0]->emitting);
    // At height 2 the ground is beyond both the suspension and the default ray, while the velocity
    // is not touched, so lost contact alone has to stop the drawing.
    run.scene.bus->setPosition({0, 2, 0});
    run.frame();
    EXPECT_FALSE(run.scene.trail[0]->emitting);
    EXPECT_FALSE(run.scene.trail[1]->emitting);
    run.scene.bus->setPosition({0, 0.5f, run.scene.bus->position().z});
    run.frame();
    EXPECT_TRUE(run.scene.trail[0]->emitting) << "and draws again once it lands";
}

TEST(WheelSnowMarks, WithoutABodyTracksFollowTheBusHeadingAndNeverDraw) {
    // Turning the bus 90 degrees about y takes its forward from +z to +x, so the expected heading
    // differs from that of an unrotated track.
    SnowRun run([](Scene&, SnowScene& sc) { sc.bus->setRotation(Quat::euler(0, 90, 0)); },
                /*withBody=*/false);
    run.frame();
    for (TrailRenderer* trail : run.scene.trail) {
        EXPECT_FALSE(trail->emitting);
        expectNear(forwardOf(trail->object()), {1, 0, 0}, "the bus's forward");
        EXPECT_NEAR(trail->object().position().y, 0.004f, 1e-4f);
    }
}

TEST(WheelSnowMarks, AWheelWithoutATrailIsSkipped) {
    SnowRun run([](Scene&, SnowScene& sc) {
        // The spare shares the left wheel's collider and so has ground under it; the null trail is
        // the only reason to pass it over. It goes in first to show that the wheels after it are
        // still handled.
        sc.marks->wheels.insert(sc.marks->wheels.begin(),
                                {"spare", sc.marks->wheels[0].collider, nullptr, nullptr});
    });
    run.setVelocity({0, 0, 2});
    run.frame();
    EXPECT_TRUE(run.scene.trail[0]->emitting);
    EXPECT_TRUE(run.scene.trail[1]->emitting);
}

}  // namespace
}  // namespace bd::test
