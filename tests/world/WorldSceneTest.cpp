/*
 * Plays levels through the game fixture and checks the scene objects made from the world plans:
 * which level gets its world, how weather and lights change materials and emission, and how doors,
 * figures, cameras and traffic lamps move or light up. Each test starts its own run, plays a level
 * and lets a few frames pass before looking objects up by name, so those names are part of what is
 * tested. Changes of weather are checked straight after the call, while anything that animates is
 * given game time first. Emission is the common measure of light: black means a lamp or window is
 * dark.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "Scripts/WheelSnowMarks.h"
#include "content/world/LevelWorld.h"
#include "content/world/PropMotion.h"
#include "platform/core/Engine.h"
#include "platform/kits/TrafficNetwork.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/AnimationController.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/VisualShape.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// Counts the colliders of the object itself and of everything below it, going down the children
// recursively.
int countColliders(const SceneObject& o) {
    int n = static_cast<int>(o.getComponents<BoxCollider>().size());
    for (const auto& c : o.children()) n += countColliders(*c);
    return n;
}

// Throws with the root's name when the world is absent, so the calling test fails with a clear
// message instead of using a null pointer.
SceneObject& worldOf(SceneObject& root) {
    SceneObject* world = root.findDescendant("World");
    if (!world) throw std::runtime_error("no world under " + root.name());
    return *world;
}

// Alpha is ignored, so a black emission counts as dark whatever its opacity.
bool isBlack(Color c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}

TEST(LevelWorldScene, OnlyThePlayedLevelHasItsWorldBuilt) {
    for (const auto& [gameMode, level] : {std::pair{mode::City, 3}, std::pair{mode::OffRoad, 1}}) {
        GamePlayRun run;
        run.startLevel(gameMode, level);
        run.seconds(0.1);
        GameManager& gm = run.gm();
        // The played mode's list is checked level by level, and the other mode's levels must all
        // be empty. Running both modes shows that neither list is built along with the other.
        const auto& roots = gameMode == mode::City ? gm.levels : gm.levelsOffRoad;
        const auto& others = gameMode == mode::City ? gm.levelsOffRoad : gm.levels;
        for (std::size_t n = 0; n < roots.size(); ++n) {
            SceneObject& world = worldOf(*roots[n]);
            const bool played = static_cast<int>(n) == level;
            EXPECT_EQ(world.getComponent<LevelWorld>()->built(), played) << n;
            EXPECT_EQ(world.childCount() > 0, played) << n;
            // Solid: the ground, the pavements or hills, the blocks or trees.
            if (played) {
                EXPECT_GT(countColliders(world), 30);
            }
        }
        for (SceneObject* other : others) EXPECT_EQ(worldOf(*other).childCount(), 0u);
    }
}

TEST(LevelWorldScene, AWorldIsBuiltOnceAndKeptWhenItsLevelIsSwitchedOff) {
    GamePlayRun run;
    run.startLevel(mode::City, 0);
    run.seconds(0.1);
    SceneObject& root = *run.gm().levels[0];
    // The child count reveals both mistakes: a second build on reactivation would raise it, and a
    // world torn down on deactivation would lower it or leave it at nothing.
    const std::size_t built = worldOf(root).childCount();
    root.setActive(false);
    root.setActive(true);
    run.seconds(0.1);
    EXPECT_EQ(worldOf(root).childCount(), built);
}

// The walls of the first building of the played level: their texture's windows show the
// walls' emission where its glow says (the windows lit at night).
VisualShape& someWindows(GamePlayRun& run) {
    // Looks in the first city level, so the run must have started that one; in any other its world
    // is unbuilt and has no blocks to find. The shape returned belongs to the scene and lasts no
    // longer than the run.
    SceneObject& blocks = *worldOf(*run.gm().levels[0]).findDescendant("Blocks");
    for (const auto& building : blocks.children()) {
        VisualShape* walls = building->getComponent<VisualShape>();
        if (walls && walls->material && walls->material->mainTexture) return *walls;
    }
    throw std::runtime_error("no walls with windows");
}

TEST(LevelWorldScene, SomeWindowsOfTheWallsAreLitAtNightAndTheRestStayDark) {
    GamePlayRun run;
    run.startLevel(mode::City, 0);
    run.seconds(0.1);
    const Texture& t = *someWindows(run).material->mainTexture;
    const auto pixels = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
    ASSERT_EQ(t.glow.size(), pixels);
    // Glass is the texture's dark part; the wall round it takes the wall's own colour.
    std::size_t glass = 0, lit = 0, glowingWall = 0;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            // Tells glass from wall by the red channel alone, so the texture must keep its glass
            // below 100 and its walls at 100 or more for the counts to mean anything.
            const bool isGlass = t.pixel(x, y)[0] < 100;
            const bool glows = t.glow[static_cast<std::size_t>(y * t.width + x)] > 0;
            glass += isGlass;
            lit += isGlass && glows;
            glowingWall += !isGlass && glows;
        }
    }
    ASSERT_GT(glass, 0u);
    EXPECT_EQ(glowingWall, 0u);
    // The share of glass pixels that glow, not of whole windows: 400 lit out of 1000 gives 0.4,
    // inside the allowed 0.2 to 0.6. The assertion above rules out a division by zero.
    const double share = static_cast<double>(lit) / static_cast<double>(glass);
    EXPECT_GT(share, 0.2);
    EXPECT_LT(share, 0.6);
}

TEST(LevelWorldScene, TheWeatherShowsOnTheWorld) {
    GamePlayRun run;
    run.startLevel(mode::City, 0);
    run.seconds(0.1);
    GameManager& gm = run.gm();
    // The shapes are fetched once and read again after each change of weather. No frames run in
    // between, so every weather call must have changed them by the time it returns.
    VisualShape& windows = someWindows(run);
    VisualShape& street = *worldOf(*gm.levels[0]).findDescendant("Street")->getComponent<VisualShape>();
    VisualShape& ground = *worldOf(*gm.levels[0]).findDescendant("Ground")->getComponent<VisualShape>();
    auto* marks = gm.kivoCars[0]->getComponent<WheelSnowMarks>();
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->wheels.size(), 4u);
    VisualShape& paint = *gm.kivoCars[0]->findDescendant("Body")->getComponent<VisualShape>();

    Light& lamp = *worldOf(*gm.levels[0]).findDescendant("LampLight")->getComponent<Light>();
    gm.Day();
    EXPECT_FALSE(lamp.enabled);
    // Copies, not references: the material's colour changes with the weather, and the dry values
    // are needed to compare with later.
    const Color dryRoad = street.material->color;
    const Color grass = ground.material->color;
    EXPECT_TRUE(isBlack(windows.emission));
    EXPECT_FALSE(marks->enabled());

    gm.Night();
    EXPECT_FALSE(isBlack(windows.emission));
    EXPECT_LT(street.material->color.r, dryRoad.r * 0.5f);  // the streets darken at night
    EXPECT_LT(paint.tint.r, 0.5f);  // and so does the bus's own paint
    EXPECT_TRUE(lamp.enabled);

    // Rain follows directly on night, so it has to undo the lit windows and the lamp as well as
    // darken the road.
    gm.Rain();
    EXPECT_TRUE(isBlack(windows.emission));
    EXPECT_FALSE(lamp.enabled);
    EXPECT_LT(street.material->color.r, dryRoad.r * 0.8f);  // wet
    EXPECT_FALSE(marks->enabled());

    gm.Snow();
    EXPECT_GT(ground.material->color.r, 0.9f);
    EXPECT_GT(ground.material->color.g, 0.9f);
    EXPECT_TRUE(marks->enabled());

    // Back to the exact colours of the first day. Each weather must therefore start from the
    // original colours; darkening the current ones would add up over night, rain and snow and fail
    // here.
    gm.Day();
    EXPECT_EQ(street.material->color, dryRoad);
    EXPECT_EQ(ground.material->color, grass);
    EXPECT_EQ(paint.tint, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(marks->enabled());
}

// The lamps glow with the lights, whatever the weather; the beams' pool lies on the road at
// night only, and only while the lights are on.
// Off the headlights' pool a night is dark, but the dirt track stays plainly paler than
// the ground beside it, and the white posts along it paler still: a driver who has left the
// track finds it again. The rocks and trees he would run into, and the pond or the mud
// that would end the level, keep more of their colour than the ground round them.
TEST(LevelWorldScene, AtNightTheTrackStaysPalerThanTheGroundBesideIt) {
    GamePlayRun run;
    run.startLevel(mode::OffRoad, 0);
    run.seconds(0.1);
    GameManager& gm = run.gm();
    SceneObject& world = worldOf(*gm.levelsOffRoad[0]);
    // References to the materials, so the comparisons after Night() read the changed colours
    // through them.
    const Material& dirt = *world.findDescendant("Track")->getComponent<VisualShape>()->material;
    const Material& ground = *world.findDescendant("Terrain")->getComponent<VisualShape>()->material;
    SceneObject* post = world.findDescendant("TrackPost");
    ASSERT_NE(post, nullptr);
    const Material& white = *post->getComponent<VisualShape>()->material;
    // Perceived brightness, with green weighing most and blue least. The weights add up to 1, so
    // white gives 1 and a grey gives its own value.
    auto light = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    std::vector<std::pair<const Material*, float>> obstacles;  // and their light by day
    // The level's pool is either water or mud, and whichever is found joins the obstacles under
    // its own name.
    SceneObject* pool = world.findDescendant("Water");
    if (!pool) pool = world.findDescendant("Mud");
    ASSERT_NE(pool, nullptr);
    const std::string poolName = pool->name();
    for (const std::string& name : {std::string("Rock"), std::string("Crown"), poolName}) {
        SceneObject* thing = world.findDescendant(name);
        ASSERT_NE(thing, nullptr) << name;
        const Material* m = thing->getComponent<VisualShape>()->material;
        // The brightness has to be stored now, because Night() changes the colour that the
        // material pointer leads to.
        obstacles.emplace_back(m, light(m->color));
    }
    const float groundByDay = light(ground.color);
    gm.Night();
    EXPECT_GT(light(dirt.color), 2 * light(ground.color));
    // The two factors make 1.8: the posts must be at least that much brighter than the dirt, which
    // in turn is more than twice as bright as the ground.
    EXPECT_GT(light(white.color), 2 * light(dirt.color) * 0.9f);
    // Compares how much of its daytime brightness each thing keeps, so one that is dark by day is
    // not penalised. If the ground falls to 0.2 of its daylight value, an obstacle must keep more
    // than 0.3.
    for (const auto& [m, byDay] : obstacles)
        EXPECT_GT(light(m->color) / byDay, 1.5f * light(ground.color) / groundByDay);
    gm.Day();
}

TEST(LevelWorldScene, ABussLampsGlowWithItsLightsAndItsBeamsLightTheRoadAtNight) {
    GamePlayRun run;
    run.startLevel(mode::City, 0);
    run.seconds(0.1);
    GameManager& gm = run.gm();
    SceneObject& bus = *gm.kivoCars[0];
    bus.setActive(true);
    auto& controller = *bus.getComponent<VehicleController>();
    VisualShape& head = *bus.findDescendant("HeadlightLeft")->getComponent<VisualShape>();
    VisualShape& tail = *bus.findDescendant("TailLightRight")->getComponent<VisualShape>();
    std::vector<VisualShape*> pools;
    for (const char* name : {"BeamPoolNear", "BeamPool"})
        pools.push_back(bus.findDescendant(name)->getComponent<VisualShape>());
    // True only when both pools are enabled and every object above them is active; one hidden pool
    // is enough to make it false.
    auto poolsShow = [&] {
        for (const VisualShape* p : pools) {
            if (!p->enabled || !p->object().activeInHierarchy()) return false;
        }
        return true;
    };
    // Switches both beams together, then lets frames pass so that the lamps and pools can follow
    // the controller.
    auto lights = [&](bool on) {
        controller.setLowBeamHeadlights(on);
        controller.setHighBeamHeadlights(on);
        run.seconds(0.1);
    };

    gm.Night();
    run.seconds(0.1);
    EXPECT_TRUE(isBlack(head.emission));  // night alone lights no lamp
    EXPECT_TRUE(isBlack(tail.emission));
    EXPECT_FALSE(poolsShow());
    lights(true);
    EXPECT_FALSE(isBlack(head.emission));
    EXPECT_GT(tail.emission.r, 3 * tail.emission.g);  // red
    EXPECT_TRUE(poolsShow());
    // The lights are still on here: the lamps go on glowing by day and only the pools vanish,
    // which separates the two rules.
    gm.Day();
    EXPECT_FALSE(isBlack(head.emission));
    EXPECT_FALSE(poolsShow());
    gm.Night();
    lights(false);
    EXPECT_TRUE(isBlack(head.emission));
    EXPECT_TRUE(isBlack(tail.emission));
    EXPECT_FALSE(poolsShow());
}

TEST(LevelWorldScene, ADoorOpensAndClosesWithItsAnimation) {
    GamePlayRun run;
    run.startLevel(mode::City, 0);
    run.seconds(0.1);
    GameManager& gm = run.gm();
    gm.kivoCars[1]->setActive(true);
    AnimationController& door = *gm.doors[1];
    auto& leaf = *door.object().getComponent<DoorLeaf>();
    SceneObject& panel = *door.object().findDescendant("DoorLeaf");
    // A copy of the position before anything moves, so the closing half can check that the panel
    // comes back to exactly this place.
    const Vec3 closed = panel.localPosition();

    door.setBool("DoorOpen", true);
    // Caught partway: after 0.4 s the door must be clearly moving but not yet open. One more
    // second must finish the movement, and openness has to stop at exactly 1.
    run.seconds(0.4);
    EXPECT_GT(leaf.openness(), 0.2f);
    EXPECT_LT(leaf.openness(), 0.8f);
    run.seconds(1);
    EXPECT_EQ(leaf.openness(), 1.0f);
    EXPECT_EQ(panel.localPosition(), leaf.openAt);

    // Closing is asked for by raising one flag and clearing the other, so the opening flag is not
    // left set while the door shuts.
    door.setBool("DoorClose", true);
    door.setBool("DoorOpen", false);
    run.seconds(1.5);
    EXPECT_EQ(leaf.openness(), 0.0f);
    EXPECT_EQ(panel.localPosition(), closed);
}

TEST(LevelWorldScene, FiguresSwingTheirLegsOnlyWhileWalking) {
    GamePlayRun run;
    run.startLevel(mode::City, 0);
    run.seconds(0.1);
    SceneObject& figure = *run.gm().levels[0]->findDescendant("Waiting0");
    auto& gait = *figure.getComponent<FigureGait>();
    SceneObject& leg = *figure.findDescendant("LegLeft");
    run.seconds(0.3);
    // An unrotated leg is the resting pose, and it must hold exactly while the figure waits, not
    // merely nearly.
    EXPECT_EQ(leg.localRotation(), Quat{});

    figure.getComponent<AnimationController>()->play("Walk");
    // Short enough to catch the leg in mid-swing; a change to the pace of the walk could put it
    // near its resting pose at this moment.
    run.seconds(0.15);
    EXPECT_TRUE(gait.walking());
    EXPECT_NE(leg.localRotation(), Quat{});

    figure.getComponent<AnimationController>()->play("Idle");
    // The leg must be exactly at rest after 0.05 s, which leaves no time for a slow blend out of
    // the walk.
    run.seconds(0.05);
    EXPECT_FALSE(gait.walking());
    EXPECT_EQ(leg.localRotation(), Quat{});
}

TEST(LevelWorldScene, ASpeedCameraFlashesForTheBusOnly) {
    GamePlayRun run;
    run.startLevel(mode::City, 0);
    run.seconds(0.1);
    GameManager& gm = run.gm();
    SceneObject& camera = *gm.levels[0]->findDescendant("SpeedCamera0");
    auto& flash = *camera.getComponent<CameraFlash>();
    SceneObject& walker = *gm.characters[0];
    // The trigger is called directly with a collider, so the test depends neither on the physics
    // step nor on driving the bus past the camera.
    flash.onTriggerEnter(*walker.getComponent<Collider>());
    EXPECT_FALSE(flash.flashing());

    gm.kivoCars[0]->setActive(true);
    flash.onTriggerEnter(*gm.kivoCars[0]->getComponent<Collider>());
    EXPECT_TRUE(flash.flashing());
    EXPECT_FALSE(isBlack(flash.flash->emission));
    // The flash must be over within 0.4 s, and its emission must return to black, not only its
    // flashing state.
    run.seconds(0.4);
    EXPECT_FALSE(flash.flashing());
    EXPECT_TRUE(isBlack(flash.flash->emission));
}

// Over a whole cycle, the lamps of a light of either approach show just what the traffic
// kit's phase shows at the game's time: one lamp lit, the others dark.
TEST(LevelWorldScene, TrafficLampsFollowTheTrafficPhase) {
    GamePlayRun run;
    run.startLevel(mode::City, 0);
    run.seconds(0.1);
    SceneObject* furniture = run.gm().levels[0]->findDescendant("StreetFurniture");
    ASSERT_NE(furniture, nullptr);
    auto* lamps = furniture->getComponent<TrafficLamps>();
    ASSERT_NE(lamps, nullptr);
    const TrafficLamps::Head* heads[2] = {};
    // Keeps one head for each approach, even phases in the first slot and odd ones in the second;
    // where several share a slot, the last one wins. The pointers lead into the lamps' own list,
    // which must not change while they are in use.
    for (const auto& head : lamps->heads) heads[head.phase % 2 == 0 ? 0 : 1] = &head;
    ASSERT_TRUE(heads[0] && heads[1]);
    Engine& engine = lamps->engine();
    std::set<std::pair<int, int>> seen;  // (phase, lit lamp)
    // Covers one full cycle and 2 s more in half-second steps, so it does not matter where in the
    // cycle the game's clock stood at the start. The colour wanted is worked out from that clock,
    // not from t.
    for (double t = 0; t < TrafficLightCycle::kPeriod + 2; t += 0.5) {
        run.seconds(0.5);
        const double now = engine.clock().time();
        for (int phase : {0, 1}) {
            const LightColour want = trafficLightColour(phase, now);
            // A step may end just past a change the lamps saw at its last frame.
            if (trafficLightColour(phase, now - 0.1) != want) continue;
            // Gives the lamp's place in the head: 0 for red, 1 for amber, 2 for green. The loop
            // below then requires that lamp to glow and the other two to be dark.
            const int lit = want == LightColour::Red ? 0 : want == LightColour::Amber ? 1 : 2;
            for (int i = 0; i < 3; ++i) {
                const VisualShape& lamp = *heads[phase]->lamps[static_cast<std::size_t>(i)];
                EXPECT_EQ(!isBlack(lamp.emission), i == lit)
                    << "phase " << phase << " lamp " << i << " at " << now;
            }
            // Recorded only for samples that were really compared, so the final count of 2
            // approaches x 3 colours = 6 also shows that skipping near a change left no colour
            // untested.
            seen.insert({phase, lit});
        }
    }
    EXPECT_EQ(seen.size(), 6u);  // both approaches went through red, amber and green
}

}  // namespace
}  // namespace bd::test
