/*
 * Checks the level content at two stages: the plain tables of layouts, conversations and cut
 * scenes, and then the running gameplay scene, whose objects have to agree with those tables. The
 * table tests take rows by pointer from allLevels, find the matching road network through roadsOf,
 * and turn each route into a RoutePath, so that markers, cameras and corners can be compared as
 * metres along the road. Two tests feed small hand-made roads to routeMarkers and RoutePath, where
 * the right answer can be worked out by hand. The scene tests share a fixture that starts the
 * gameplay before the test body runs, and they reach the objects through the lists of GameManager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/RouteMarkers.h"
#include "content/world/RoadNetwork.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/BoxCollider.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// A marker is a 4 m deep box across the road: closer than this to another, or to a corner,
// the bus would be inside two of them at once or clip one while turning.
constexpr float kMarkerGap = 12;
constexpr float kCornerClearance = 10;

// The pointers refer to the rows inside the two tables, not to copies. roadsOf relies on this,
// because it works out a row's index from its address.
std::vector<const LevelLayout*> allLevels() {
    std::vector<const LevelLayout*> all;
    for (const auto& l : cityLevelLayouts()) all.push_back(&l);
    for (const auto& l : offRoadLevelLayouts()) all.push_back(&l);
    return all;
}

// The roads of a row of either table.
const RoadNetwork& roadsOf(const LevelLayout* level) {
    // A row does not carry its own index, so its place in memory decides which table it belongs
    // to: an address within the city rows gives the city index by subtraction.
    const auto& city = cityLevelLayouts();
    if (level >= city.data() && level < city.data() + city.size())
        return cityRoadNetwork(static_cast<int>(level - city.data()));
    // Whatever is not a city row is taken as an off-road row, so the pointer has to come from one
    // of the two tables. The address of a copied row would give a meaningless index.
    return offRoadRoadNetwork(static_cast<int>(level - offRoadLevelLayouts().data()));
}

// The tables and the constants of the gameplay code are kept separately, so adding a level means
// changing both. The cut scene sizes of 12 and 4 return below as the sizes of cutSceneIntro and
// cutSceneIntroTwo.
TEST(LevelTables, OfferTheLevelsTheGameplayCodeKnows) {
    EXPECT_EQ(cityLevelLayouts().size(), static_cast<std::size_t>(kCityLevels));
    EXPECT_EQ(offRoadLevelLayouts().size(), static_cast<std::size_t>(kOffRoadLevels));
    EXPECT_EQ(conversations().size(), 10u);
    EXPECT_EQ(cityCutScenes().size(), 12u);
    EXPECT_EQ(offRoadCutScenes().size(), 4u);
    // The indices count from zero, so these are the third, fifth and tenth city scenes.
    for (const std::size_t speedScene : {2u, 4u, 9u})
        EXPECT_DOUBLE_EQ(cityCutScenes()[speedScene].seconds, 12.15);
}

// Puts markers, cameras and the level end of a route into one list of distances and sorts it. In
// sorted order it is enough to compare each spot with the one before it: if neighbours are 12 m
// apart, so are all other pairs.
TEST(LevelTables, EveryRouteLeavesRoomBetweenItsMarkers) {
    for (const LevelLayout* level : allLevels()) {
        SCOPED_TRACE(level->name);
        const RoutePath road(level->route);
        // Stops the test here for a route that is too short, since the second point is read below.
        ASSERT_GE(level->route.size(), 2u);
        // Route points are relative to the level's origin, so a route starts at zero wherever the
        // level lies in the world.
        EXPECT_EQ(level->route.front(), (Vec3{0, 0, 0}));
        EXPECT_GT(level->route[1].z, 100.0f) << "the first piece runs ahead along +Z";
        std::vector<std::pair<std::string, float>> spots;
        for (const MarkerSpot& m : routeMarkers(*level, roadsOf(level)))
            spots.emplace_back(m.tag, m.along);
        // routeMarkers does not deliver the cameras, so they are added by hand; without them a
        // camera could overlap a marker unnoticed.
        for (const SpeedCameraSpot& c : level->cameras) spots.emplace_back("camera", c.along);
        // The level end has no row of its own: its place follows from the route's length, so
        // lengthening a route moves it too.
        spots.emplace_back("level end", road.length() - layout::kLevelEndBeforeStop);
        std::sort(spots.begin(), spots.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        for (std::size_t i = 0; i < spots.size(); ++i) {
            // Keeps the first 20 m of the road free and the last spot short of the route's end.
            EXPECT_GT(spots[i].second, 20.0f) << spots[i].first;
            EXPECT_LT(spots[i].second, road.length()) << spots[i].first;
            if (i > 0) {
                // The gap is measured between the places along the road, and exactly 12 m is
                // enough: spots at 50 and 62 pass, spots at 50 and 61 fail.
                EXPECT_GE(spots[i].second - spots[i - 1].second, kMarkerGap)
                    << spots[i - 1].first << " and " << spots[i].first;
            }
            // The distance counts on both sides of the corner. With a corner at 200, a spot at 191
            // or at 209 fails, while 190 and 210 pass.
            for (const RoutePath::Corner& c : road.corners())
                EXPECT_GE(std::abs(spots[i].second - c.along), kCornerClearance)
                    << spots[i].first << " near the corner at " << c.along;
        }
        for (const SpeedCameraSpot& c : level->cameras) EXPECT_GT(c.limit, 0.0f);
    }
}

TEST(LevelTables, SomeCamerasHaveTheirOwnLimit) {
    std::map<float, int> limits;
    for (const LevelLayout* level : allLevels())
        for (const SpeedCameraSpot& c : level->cameras) ++limits[c.limit];
    // The size has to be read before the next check, because limits[60] would add an entry of its
    // own if no camera had that limit.
    EXPECT_GE(limits.size(), 3u);
    EXPECT_GT(limits[60], 0);
}

TEST(LevelTables, ConversationsHaveASubtitleAndALengthForEveryLine) {
    for (const auto& level : conversations()) {
        EXPECT_GE(level.size(), 3u);
        for (const ConversationLine& line : level) {
            EXPECT_GT(line.seconds, 0.0) << line.clip;
            EXPECT_FALSE(line.subtitle.empty()) << line.clip;
            // A list field reads back as comma-separated text.
            EXPECT_EQ(line.subtitle.find(','), std::string::npos) << line.subtitle;
        }
    }
}

// A turn prompt stays up a second, unless a volume entered less than a second before it
// hides it with its own hide sequence: none lies that close before a turn warning at the
// highest city limit.
TEST(LevelTables, NoVolumeLiesJustBeforeATurnWarning) {
    // Converts 60 km/h to metres per second, about 16.67, which is also the distance in metres
    // covered in one second. For a warning at 100 m the forbidden stretch runs from about 83.33 m
    // up to the warning.
    constexpr float kSecondAt60 = 60 / 3.6f;
    for (const LevelLayout* level : allLevels()) {
        SCOPED_TRACE(level->name);
        // Cameras count as volumes as well as markers, so both go into the list that each turn
        // warning is compared with.
        std::vector<float> volumes;
        const std::vector<MarkerSpot> markers = routeMarkers(*level, roadsOf(level));
        for (const MarkerSpot& m : markers) volumes.push_back(m.along);
        for (const SpeedCameraSpot& c : level->cameras) volumes.push_back(c.along);
        for (const MarkerSpot& m : markers) {
            if (m.tag != "TurnRight" && m.tag != "TurnLeft") continue;
            // The list also holds the warning itself. The strict comparison v < m.along leaves it
            // out, as well as anything at exactly the same place.
            for (float v : volumes)
                EXPECT_FALSE(v < m.along && v > m.along - kSecondAt60)
                    << "a volume at " << v << " m before the turn warning at " << m.along;
        }
    }
}

// Where a corner's warning stands, on a road north 200 m and then east, with one junction
// of a side street (or none) on the way to the corner.
TEST(RouteMarkers, TheTurnWarningStandsAheadOfTheCornerAndBeyondTheJunctionBeforeIt) {
    struct Case {
        const char* what;
        float junction;  // metres along the road; below 0: none
        float warning;   // where the warning stands
    };
    // The corner lies 200 m along the road, so this is where the warning stands when no junction
    // pushes it forward.
    const float before = 200 - layout::kTurnWarningBefore;
    // Half the width of the junction along the road, used both to build the junction and to work
    // out where its far edge lies.
    const float half = road::kLaneWidth;
    // Only the junction at 160 moves the warning: its far edge is at 160 + half, and the warning
    // goes kTurnWarningPastJunction beyond that. At 180 the same sum would come too near the
    // corner, so the usual place is kept. The last junction reaches over the corner itself and
    // must not count as one that lies before it.
    const std::vector<Case> cases = {
        {"no junction", -1, before},
        {"a junction behind the warning", before - 30, before},
        {"a junction inside the warning's stretch", 160,
         160 + half + layout::kTurnWarningPastJunction},
        {"a junction too close to the corner to warn beyond it", 180, before},
        {"the corner's own junction", 200 - road::kLaneWidth / 2, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The route runs along +Z and then along +X, which is a right turn; this is why the loop
        // below looks for TurnRight only.
        const LevelLayout row{"Test", {}, {{0, 0, 0}, {0, 0, 200}, {100, 0, 200}}, {}};
        RoadNetwork roads;
        // The street's middle lies half a lane left of the route, its lane.
        if (c.junction >= 0) roads.junctions.push_back({{-road::kLaneWidth / 2, 0, c.junction}, half, {}, {}, {}});
        // Stays at -1 when no TurnRight marker comes back, so a missing warning fails the
        // comparison instead of passing unnoticed.
        float warning = -1;
        for (const MarkerSpot& m : routeMarkers(row, roads))
            if (m.tag == "TurnRight") warning = m.along;
        EXPECT_NEAR(warning, c.warning, 0.01f);
    }
}

// The four pieces are 100, 50, 200 and 50 m long, which gives the length of 400.
TEST(RouteGeometry, FindsPositionsAndTurnsAlongTheRoad) {
    const RoutePath road({{0, 0, 0}, {0, 0, 100}, {50, 0, 100}, {50, 0, 300}, {0, 0, 300}});
    EXPECT_FLOAT_EQ(road.length(), 400);
    // At 120 m the first 100 m are used up and 20 m of the second piece are covered, hence x = 20
    // and z = 100. Yaw is in degrees from +Z towards +X, so driving east is 90.
    EXPECT_EQ(road.at(120).position, (Vec3{20, 0, 100}));
    EXPECT_NEAR(road.at(120).yaw, 90, 1e-4);
    // Distances outside the road are clamped to its ends: -5 gives the first point and 1000 the
    // last. Callers therefore get a point on the road for either.
    EXPECT_EQ(road.at(-5).position, (Vec3{0, 0, 0}));
    EXPECT_EQ(road.at(1000).position, (Vec3{0, 0, 300}));
    const auto corners = road.corners();
    // Only the inner points of the route are corners, so five points make three. The count is
    // asserted first because the entries are then indexed.
    ASSERT_EQ(corners.size(), 3u);
    // Driving north then east is a right turn; east then north a left; north then west a left.
    EXPECT_TRUE(corners[0].right);
    EXPECT_FALSE(corners[1].right);
    EXPECT_FALSE(corners[2].right);
    // The second corner comes after the pieces of 100 and 50 m.
    EXPECT_FLOAT_EQ(corners[1].along, 150);
}

class GamePlayContentTest : public ::testing::Test, public GamePlayRun {
  protected:
    // Starting in the constructor gives each test a fresh gameplay scene, with gm() ready to use
    // in the body.
    GamePlayContentTest() { startGamePlay(); }
};

// Compares list sizes and object names with the field that refers to them. An object wired into
// the wrong field or the wrong slot shows up by its name, for instance when levels[2] sits at
// index 3.
TEST_F(GamePlayContentTest, ListsHaveAnEntryForEveryLevelAndBusNamedAfterTheirField) {
    GameManager& g = gm();
    // entries is a reference to the manager's own vector, so the table below copies no lists.
    struct List {
        const char* field;
        const std::vector<SceneObject*>& entries;
        std::size_t size;
    };
    const std::size_t city = kCityLevels, offRoad = kOffRoadLevels, bus = kBusCount;
    // Each size follows what the list is indexed by: city level, off-road level or bus. The four
    // lists at the end have fixed sizes of their own. A new bus or level needs an entry in each
    // list of its kind.
    const std::vector<List> lists = {
        {"levels", g.levels, city},
        {"levelsOffRoad", g.levelsOffRoad, offRoad},
        {"tpsPostions", g.tpsPostions, city},
        {"tpsPostionOffRoad", g.tpsPostionOffRoad, offRoad},
        {"busPostionOne", g.busPostionOne, city},
        {"busPostionFour", g.busPostionFour, city},
        {"busPostionTwoOffRoad", g.busPostionTwoOffRoad, offRoad},
        {"dumyBusThree", g.dumyBusThree, city},
        {"dumyBusFourOffRoad", g.dumyBusFourOffRoad, offRoad},
        {"levelEndTriger", g.levelEndTriger, city},
        {"levelEndTrigerTwo", g.levelEndTrigerTwo, offRoad},
        {"dumyPostions", g.dumyPostions, city},
        {"dumyPostionsOffRoad", g.dumyPostionsOffRoad, offRoad},
        {"stopParticle", g.stopParticle, city},
        {"stopParticleTwo", g.stopParticleTwo, offRoad},
        {"kivoCars", g.kivoCars, bus},
        {"busCamera", g.busCamera, bus},
        {"conffetiCamera", g.conffetiCamera, bus},
        {"miniMapRender", g.miniMapRender, bus},
        {"rigthMirror", g.rigthMirror, bus},
        {"leftMirror", g.leftMirror, bus},
        {"interorMirror", g.interorMirror, bus},
        {"pickTriger", g.pickTriger, bus},
        {"conffetiParticle", g.conffetiParticle, bus},
        {"passengerPick", g.passengerPick, bus},
        {"passengerDrop", g.passengerDrop, bus},
        {"characters", g.characters, 4},
        {"cutSceneIntro", g.cutSceneIntro, 12},
        {"cutSceneIntroTwo", g.cutSceneIntroTwo, 4},
        {"comments", g.comments, 3},
    };
    for (const List& l : lists) {
        // A wrong size ends the test at once, because the loop below indexes up to the expected
        // size, not the actual one.
        ASSERT_EQ(l.entries.size(), l.size) << l.field;
        for (std::size_t i = 0; i < l.size; ++i) {
            ASSERT_NE(l.entries[i], nullptr) << l.field << " " << i;
            EXPECT_EQ(l.entries[i]->name(), std::string(l.field) + "[" + std::to_string(i) + "]");
        }
    }
    // Passengers and drivers sit in nested records, which the table above cannot hold. Their sizes
    // are asserted first, and then one deep entry of each kind is checked by its full name.
    ASSERT_EQ(g.passengerLevels.size(), city);
    ASSERT_EQ(g.passengerLevelsModeTwo.size(), offRoad);
    EXPECT_EQ(g.passengerLevels[6].passengers[2]->name(), "passengerLevels[6].passengers[2]");
    EXPECT_EQ(g.passengerLevelsModeTwo[3].passengersModeTwo[1]->name(),
              "passengerLevelsModeTwo[3].passengersModeTwo[1]");
    ASSERT_EQ(g.buses.size(), bus);
    for (const auto& record : g.buses) EXPECT_EQ(record.drivers.size(), 4u);
    EXPECT_EQ(g.buses[1].drivers[3]->name(), "buses[1].drivers[3]");
}

// Counts how many loaded objects bear each name, then requires a count of one for each referenced
// object. A count of 0 would mean that the object is not in the loaded scenes, and 2 or more that
// its name does not tell it apart.
TEST_F(GamePlayContentTest, EveryReferencedObjectHasANameOfItsOwn) {
    std::map<std::string, int> names;
    engine.scenes().walk(
        [&](SceneObject& o) {
            ++names[o.name()];
            // Returning true would end the walk at this object, so false is needed to count them
            // all. The final argument includes inactive objects, such as level roots that are
            // switched off.
            return false;
        },
        true);
    GameManager& g = gm();
    std::vector<const SceneObject*> referenced = {g.tpsController, g.kivoCamera,
                                                  g.cameraFocus,   g.kivoUI,
                                                  g.pickVihcle,    g.blackTranstion,
                                                  g.skipButton,    g.driverInstruction,
                                                  g.loadingPanel,  g.pausePanel,
                                                  g.completePanel, g.failPanel,
                                                  g.finePanel,     g.watchAdPanel,
                                                  g.doorBtn,       g.doorCloseBtn,
                                                  g.coinUi,        g.turnRightUi,
                                                  g.turnLeftUi,    g.warningUi,
                                                  g.speedUi,       g.txt,
                                                  g.steer,         g.arrow,
                                                  g.tilt,          g.carOneBtn,
                                                  g.carFourBtn,    g.sunnyLight,
                                                  g.nightLight,    g.rainStrom,
                                                  g.fleshLight,    g.snowLight};
    for (const auto* list : {&g.levels, &g.kivoCars, &g.passengerPick, &g.dumyPostions,
                             &g.busPostionThreeOffRoad, &g.cutSceneIntro})
        referenced.insert(referenced.end(), list->begin(), list->end());
    // A sound is a component without a place in the name count, so the object that carries it is
    // looked up instead.
    for (SoundSource* s : g.levelSeven) referenced.push_back(&s->object());
    for (SoundSource* s : {g.BgOne, g.BG, g.doorSound, g.speedLimit, g.horns[2]})
        referenced.push_back(&s->object());
    for (const SceneObject* o : referenced) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(names[o->name()], 1) << o->name();
    }
}

// Builds the expected markers from the same table row and road network as the table tests use, and
// compares them with what stands in the scene.
TEST_F(GamePlayContentTest, EachLevelHasItsMarkersParkedBusesAndStop) {
    GameManager& g = gm();
    for (int n = 0; n < kCityLevels; ++n) {
        const SceneObject* root = g.levels[static_cast<std::size_t>(n)];
        SCOPED_TRACE(root->name());
        EXPECT_FALSE(root->activeSelf());
        // The order of the first two children is part of the check, and it differs by mode: city
        // levels have Scenery first, off-road levels have WaitingPassengers first. Code that reads
        // these children by index has to take the mode into account.
        EXPECT_EQ(root->child(0)->name(), "Scenery");
        EXPECT_EQ(root->child(1)->name(), "WaitingPassengers");
        const std::vector<MarkerSpot> spots =
            routeMarkers(cityLevelLayouts()[static_cast<std::size_t>(n)], cityRoadNetwork(n));
        // The tag search returns objects from all levels, even inactive ones. Each hit is
        // therefore followed up to its topmost parent and counted only if that is the root of this
        // level.
        std::size_t tagged = 0;
        for (const char* tag : {"TurnRight", "TurnLeft", "ReachDestination", "SpeedLimit",
                                "SaveJourney", "Convertion"}) {
            for (const SceneObject* o : engine.findAllWithTag(tag, true)) {
                const SceneObject* r = o;
                while (r->parent()) r = r->parent();
                if (r == root) ++tagged;
            }
        }
        // Compares totals only: a spot left out of the scene, or a tagged object too many, changes
        // the sum, while its position is not looked at.
        EXPECT_EQ(tagged, spots.size());
        // The object has to be there in pick-up levels and has to be absent in the others, so both
        // directions are covered.
        EXPECT_EQ(root->findDescendant("FootPng") != nullptr,
                  cityLevelKind(n) == LevelKind::PickUp);
        EXPECT_EQ(g.dumyBusTwo[static_cast<std::size_t>(n)]->child(0)->tag(), "BusTwo");
        // The parked bus and its position entry are separate objects that have to coincide, so
        // moving one means moving the other.
        EXPECT_EQ(g.busPostionTwo[static_cast<std::size_t>(n)]->position(),
                  g.dumyBusTwo[static_cast<std::size_t>(n)]->position());
    }
    for (const SceneObject* root : g.levelsOffRoad) {
        EXPECT_EQ(root->child(0)->name(), "WaitingPassengers");
        EXPECT_EQ(root->child(1)->name(), "Scenery");
        EXPECT_NE(root->findDescendant("FailZone"), nullptr) << root->name();
    }
}

TEST_F(GamePlayContentTest, TheFailZoneLiesOffTheRoad) {
    for (std::size_t n = 0; n < offRoadLevelLayouts().size(); ++n) {
        const LevelLayout& level = offRoadLevelLayouts()[n];
        const SceneObject* zone = gm().levelsOffRoad[n]->findDescendant("FailZone");
        ASSERT_NE(zone, nullptr);
        const auto* box = zone->getComponent<BoxCollider>();
        const RoutePath road(level.route);
        // Undoing the zone's rotation turns the offset into the box's own axes, where a turned box
        // can be tested with two plain comparisons.
        const Quat toZone = zone->rotation().inverse();
        // Sampled every metre, the road and a bus's half width stay clear of the box.
        for (float s = 0; s <= road.length(); s += 1) {
            // The route is relative to the level, while the zone's position is in world space, so
            // the origin has to be added before the two are compared.
            const Vec3 world = level.origin + road.at(s).position;
            const Vec3 local = toZone.rotate(world - zone->position());
            // Height is ignored, so the box counts as a footprint on the ground, widened by 2 m on
            // each side. With a size.x of 10, a road point closer than 7 m to the middle along
            // that axis is inside if the other axis agrees.
            const bool inside =
                std::abs(local.x) < box->size.x / 2 + 2 && std::abs(local.z) < box->size.z / 2 + 2;
            EXPECT_FALSE(inside) << level.name << " at " << s;
        }
    }
}

TEST_F(GamePlayContentTest, EverySoundHasALength) {
    // Passing true takes in sounds on inactive objects too, such as those in levels that are not
    // being played.
    for (const SoundSource* s : engine.findObjectsOfType<SoundSource>(true))
        EXPECT_GT(s->clip.length, 0.0) << s->object().path();
}

}  // namespace
}  // namespace bd::test
