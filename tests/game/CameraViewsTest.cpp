/*
 * Checks camera placement by geometry, without drawing a picture. All but one of the tests pick
 * out a camera object and the things it should show, and ask sees() whether their positions fall
 * within its view; the remaining one holds a camera's path against the boxes of a level's
 * buildings. The gameplay tests share a fixture that starts gameplay before the test body, while
 * the character selection test sets up its own run. The city cut-scene tests choose the level
 * through the static LevelManager::levelNo before they switch a scene on. Positions alone are
 * tested, so neither an object's size nor anything standing in front of it counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Scripts/CharacterSelection.h"
#include "Scripts/LevelManager.h"
#include "content/CharacterSelectionScene.h"
#include "content/GamePlayParts.h"
#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/world/WorldPlan.h"
#include "platform/media/Camera.h"
#include "platform/media/ParticleEffect.h"
#include "platform/media/VisualShape.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// Whether a camera on `eye` sees `point`: inside the cone of its vertical field of view
// (narrower than the picture's width) and nearer than its far clip.
bool sees(const SceneObject& eye, Vec3 point) {
    const Camera* camera = eye.getComponent<Camera>();
    // An object without a Camera sees nothing, so a test handed such an object fails its
    // expectation instead of dereferencing null.
    if (!camera) return false;
    const Vec3 from = eye.position();
    const Vec3 d{point.x - from.x, point.y - from.y, point.z - from.z};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance > camera->farClip) return false;
    const Vec3 forward = eye.rotation().rotate({0, 0, 1});
    // The dot product over the distance is the cosine of the angle between the view direction and
    // the point. For a point exactly at the eye this is 0/0, a NaN, and the comparison below is
    // then false.
    const float cosine = (d.x * forward.x + d.y * forward.y + d.z * forward.z) / distance;
    // A larger cosine means a smaller angle. With a field of view of 60 degrees the point must lie
    // within 30 degrees of the view direction, a cosine above about 0.866.
    return cosine > std::cos(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
}

class CameraViewsTest : public ::testing::Test, public GamePlayRun {
  protected:
    CameraViewsTest() { startGamePlay(); }
};

TEST_F(CameraViewsTest, TheStopCameraShowsTheDoorAndTheWaitingPassengers) {
    GameManager& g = gm();
    for (int b = 0; b < kBusCount; ++b) {
        const auto at = static_cast<std::size_t>(b);
        SCOPED_TRACE("bus " + std::to_string(b));
        ASSERT_NE(g.busCamera[at], nullptr);
        // The door is looked up by name below its own bus, so the null check also catches a door
        // that is missing or named differently.
        const SceneObject* door = g.kivoCars[at]->findDescendant(entryName("doors", b));
        ASSERT_NE(door, nullptr);
        EXPECT_TRUE(sees(*g.busCamera[at], door->position()));
        EXPECT_TRUE(sees(*g.busCamera[at], g.kivoCars[at]->position()));
        for (const auto& passenger : g.passengerPick[at]->children())
            EXPECT_TRUE(sees(*g.busCamera[at], passenger->position())) << passenger->name();
    }
}

TEST_F(CameraViewsTest, TheCelebrationCameraShowsTheBusAndItsConfetti) {
    GameManager& g = gm();
    // The camera list sets the count and the same index picks the bus and its confetti, so the
    // three lists must run parallel.
    for (std::size_t b = 0; b < g.conffetiCamera.size(); ++b) {
        SCOPED_TRACE("bus " + std::to_string(b));
        ASSERT_NE(g.conffetiCamera[b], nullptr);
        EXPECT_TRUE(sees(*g.conffetiCamera[b], g.kivoCars[b]->position()));
        EXPECT_TRUE(sees(*g.conffetiCamera[b], g.conffetiParticle[b]->position()));
        // Switching the confetti on is all the celebration does: it must be playing then.
        const auto* confetti = g.conffetiParticle[b]->getComponent<ParticleEffect>();
        ASSERT_NE(confetti, nullptr);
        EXPECT_TRUE(confetti->isPlaying());
    }
}

TEST_F(CameraViewsTest, EachOffRoadIntroFliesOverTheLevelItOpens) {
    GameManager& g = gm();
    struct Case {
        std::size_t entry;
        std::size_t level;
    };
    // Entry and level are separate numbers: entries 0 and 1 both open level 0, entry 2 opens level
    // 2 and entry 3 opens level 4.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 4}}) {
        SCOPED_TRACE("entry " + std::to_string(c.entry));
        ASSERT_LT(c.entry, g.cutSceneIntroTwo.size());
        const SceneObject* camera = g.cutSceneIntroTwo[c.entry]->findDescendant("Camera");
        ASSERT_NE(camera, nullptr);
        // The road's first stretch, ahead of the camera where its flight begins.
        const LevelLayout& level = offRoadLevelLayouts()[c.level];
        const Vec3 road{level.origin.x, level.origin.y, level.origin.z + 40};
        EXPECT_TRUE(sees(*camera, road));
    }
}

// The city's levels share their cut scenes (two intros share one, the speed-camera scenes
// serve every camera): shown while a level is played, a scene flies over that level.
TEST_F(CameraViewsTest, ACityCutSceneFliesOverTheLevelBeingPlayed) {
    GameManager& g = gm();
    const auto& levels = cityLevelLayouts();
    // Each entry is shown once for every level and switched off in between, so a scene that kept
    // its place from the level before would fail on the next one.
    for (const std::size_t entry : {std::size_t{1}, std::size_t{2}}) {
        ASSERT_LT(entry, g.cutSceneIntro.size());
        for (std::size_t k = 0; k < levels.size(); ++k) {
            SCOPED_TRACE("entry " + std::to_string(entry) + ", level " + std::to_string(k));
            // The level number must be set before the scene is switched on, and a frame must run
            // before the camera is read, so that the scene can take its place over that level.
            LevelManager::levelNo = static_cast<int>(k);
            g.cutSceneIntro[entry]->setActive(true);
            host.runFrames(1);
            const SceneObject* camera = g.cutSceneIntro[entry]->findDescendant("Camera");
            ASSERT_NE(camera, nullptr);
            const Vec3 road{levels[k].origin.x, levels[k].origin.y, levels[k].origin.z + 40};
            EXPECT_TRUE(sees(*camera, road));
            g.cutSceneIntro[entry]->setActive(false);
        }
    }
    // levelNo is static and outlives this test's fixture, so it is put back for tests that run
    // later in the same process.
    LevelManager::levelNo = 0;
}

// Over its whole flight, a city cut scene's camera never passes through a building of the
// level it flies over.
TEST_F(CameraViewsTest, ACityCutSceneFliesClearOfTheBuildings) {
    GameManager& g = gm();
    const auto& levels = cityLevelLayouts();
    const auto& table = cityCutScenes();
    for (std::size_t entry = 0; entry < g.cutSceneIntro.size() && entry < table.size(); ++entry) {
        for (std::size_t k = 0; k < levels.size(); ++k) {
            SCOPED_TRACE("entry " + std::to_string(entry) + ", level " + std::to_string(k));
            LevelManager::levelNo = static_cast<int>(k);
            const WorldPlan& plan = cityWorldPlan(static_cast<int>(k));
            g.cutSceneIntro[entry]->setActive(true);
            const SceneObject* camera = g.cutSceneIntro[entry]->findDescendant("Camera");
            ASSERT_NE(camera, nullptr);
            int inside = 0;
            // One step for each frame of the flight at 60 frames a second: a scene of 6.5 seconds
            // takes 390 steps.
            for (int f = 0; f < static_cast<int>(table[entry].seconds * 60); ++f) {
                host.runFrames(1);
                // The plan places its buildings relative to the level's origin, so the camera's
                // position is brought into the same frame.
                const Vec3 p = camera->position() - levels[k].origin;
                for (const Placed& b : plan.buildings) {
                    // Turning the offset back by the building's yaw lines the box up with the
                    // axes. A box 20 wide and 10 deep at yaw 90 reaches only 5 along the level's
                    // x; an offset of 8 along x becomes 8 along its depth, so the camera is
                    // outside.
                    const Vec3 d = yawRotation(-b.yaw).rotate(p - b.position);
                    // The sides use half the size because the offset is taken from the box's
                    // centre; height is measured from the level's origin.
                    inside += std::fabs(d.x) < b.size.x / 2 && std::fabs(d.z) < b.size.z / 2 &&
                              p.y < b.size.y;
                }
            }
            EXPECT_EQ(inside, 0) << "frames inside a building";
            g.cutSceneIntro[entry]->setActive(false);
        }
    }
    LevelManager::levelNo = 0;
}

TEST(CharacterSelectionView, TheSceneCameraShowsEveryDriverWithAFigure) {
    GameRun run;
    run.engine.scenes().addToBuild("CharachterSelection", buildCharacterSelectionScene);
    run.engine.start();
    run.host.runFrames(1);
    // The screen's camera: the enabled one of highest depth on an active object.
    const SceneObject* eye = nullptr;
    // The highest depth is known only after the last camera has been visited, so the callback
    // returns false rather than ending at a match.
    run.engine.scenes().walk(
        [&](SceneObject& o) {
            const Camera* c = o.getComponent<Camera>();
            // The strict comparison keeps the camera visited first when two share a depth.
            if (c && c->isEnabled() && (!eye || c->depth > eye->getComponent<Camera>()->depth))
                eye = &o;
            return false;
        },
        false);
    ASSERT_NE(eye, nullptr) << "no camera: the world is not drawn";
    auto* selection = run.engine.findObjectOfType<CharacterSelection>(true);
    ASSERT_NE(selection, nullptr);
    for (const SceneObject* driver : selection->characters) {
        SCOPED_TRACE(driver->name());
        // Children without a VisualShape are passed over, so this count makes a driver built only
        // of such children fail instead of passing unchecked.
        int shapes = 0;
        for (const auto& part : driver->children()) {
            if (!part->getComponent<VisualShape>()) continue;
            ++shapes;
            EXPECT_TRUE(sees(*eye, part->position())) << part->name();
        }
        EXPECT_GT(shapes, 0) << "a driver with nothing to draw";
    }
}

}  // namespace
}  // namespace bd::test
