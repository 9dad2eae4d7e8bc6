#include <array>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "content/GamePlayParts.h"
#include "content/LevelTables.h"
#include "content/RouteGeometry.h"
#include "content/RouteMarkers.h"
#include "content/world/RoadNetwork.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/DriveRoute.h"
#include "platform/media/Light.h"
#include "platform/media/ParticleEffect.h"
#include "platform/physics/BoxCollider.h"

namespace bd {

namespace {

using ObjectList = std::vector<SceneObject*>;
constexpr std::array<const char*, kBusCount> kBusWords = {"One", "Two", "Three", "Four"};
// Cameras and the level end span the road; what they report is what the bus drives through.
constexpr Vec3 kAcrossRoad{12, 6, 4};
// A route marker, on the route (a city street's right-hand lane, an off-road track's
// middle), reaches a lane and a pavement beyond it either side: over the whole carriageway,
// so a bus that keeps off its lane's centre, drives on the wrong side or swings wide into a
// turn still hears what comes next; off-road as far onto the level ground beside the track.
constexpr float kMarkerAcross = 2 * (road::kLaneWidth + road::kPavementWidth) + 1;
// A parked bus's body: as wide and long as the buses, as high as their roof.
constexpr Vec3 kParkedBusSize{2.6f, 3.2f, 12};

// The lists of the controller that one mode's levels fill, and the names of their fields.
struct ModeLists {
    bool city;
    const char* rootField;
    ObjectList& roots;
    const char* walkerField;
    ObjectList& walkers;
    std::array<ObjectList*, kBusCount> starts;
    std::array<ObjectList*, kBusCount> parked;
    const char* endField;
    ObjectList& ends;
    const char* poseField;
    ObjectList& poses;
    const char* particleField;
    ObjectList& particles;
};

std::string busField(const char* prefix, int bus, bool city) {
    return std::string(prefix) + kBusWords[static_cast<std::size_t>(bus)] + (city ? "" : "OffRoad");
}

ParticleEffect& addEffect(SceneObject& o, bool playing) {
    auto& effect = o.addComponent<ParticleEffect>();
    if (playing) effect.play();
    return effect;
}

// Child 0 and child 1 of a root are what the level switches: the street dressing hidden
// while a speed-camera scene plays and the figures waiting at the stop (city), or the
// figures waiting at the stop and the dressing (off-road).
void addRootChildren(SceneObject& root, bool city, const RoutePath& road) {
    const RoutePath::Pose stop = besideRoute(road.at(road.length()), 6);
    auto scenery = [&] {
        SceneObject& s = addObject(root, "Scenery");
        addObject(s, city ? "Buildings" : "Hills");
        // Weather effects that only show in this level; the presets reach them while the
        // level is switched off too.
        SceneObject& effect = city ? addInactive(s, "RainDrips") : addObject(s, "SnowPeaks");
        effect.setTag(city ? "RainParticle" : "Snow");
        addEffect(effect, !city).count = 0;  // switched with the weather; drawn near the camera
    };
    auto waiting = [&] {
        SceneObject& w = addObject(root, "WaitingPassengers", stop.position, stop.yaw);
        for (int i = 0; i < 3; ++i) {
            addFigure(w, "Waiting" + std::to_string(i), "Untagged",
                      {1.5f * static_cast<float>(i), 0, 0}, false);
        }
    };
    if (city) {
        scenery();
        waiting();
    } else {
        waiting();
        scenery();
    }
}

void addRoute(SceneObject& root, const LevelLayout& level, const RoutePath& road,
              const RoadNetwork& roads) {
    SceneObject& route = addObject(root, "Route");
    auto& drive = route.addComponent<DriveRoute>();
    for (const Vec3& p : level.route) drive.points.push_back(level.origin + p);
    std::vector<std::pair<std::string, int>> counts;
    for (const MarkerSpot& m : routeMarkers(level, roads)) {
        int n = 0;
        for (auto& [tag, count] : counts) {
            if (tag == m.tag) n = ++count;
        }
        if (n == 0) counts.emplace_back(m.tag, 0);
        const RoutePath::Pose at = road.at(m.along);
        addTriggerVolume(route, m.tag + std::to_string(n), m.tag, at.position, at.yaw,
                         {kMarkerAcross, kAcrossRoad.y, kAcrossRoad.z});
    }
    SceneObject& cameras = addObject(root, "SpeedCameras");
    for (std::size_t i = 0; i < level.cameras.size(); ++i) {
        const RoutePath::Pose at = road.at(level.cameras[i].along);
        SceneObject& cam = addTriggerVolume(cameras, "SpeedCamera" + std::to_string(i), "Untagged",
                                            at.position, at.yaw, kAcrossRoad);
        addObject(cam, "cameraImage", {7, 4, 0}).addComponent<Light>();
    }
}

void addStart(SceneObject& root, const ModeLists& lists, int index) {
    SceneObject& start = addObject(root, "Start");
    for (int b = 0; b < kBusCount; ++b) {
        const float x = (static_cast<float>(b) - 1.5f) * layout::kBaySpacing;
        const Vec3 bay{x, 0, -layout::kBayBehindStart};
        SceneObject& point =
            addObject(start, entryName(busField("busPostion", b, lists.city), index), bay);
        SceneObject& parked =
            addObject(start, entryName(busField("dumyBus", b, lists.city), index), bay);
        // Solid, so neither the walker nor a bus goes through it; its boarding zone reaches
        // 1.2 m beyond its sides and half a metre beyond its ends, so a walker standing
        // against it, at the door or anywhere else, is in the zone.
        parked.addComponent<BoxCollider>(Vec3{0, kParkedBusSize.y / 2, 0}, kParkedBusSize);
        addTriggerVolume(parked, "BoardingZone", std::string(kBusTags[static_cast<std::size_t>(b)]),
                         {}, 0, {5, 3, 13});
        (*lists.starts[static_cast<std::size_t>(b)])[static_cast<std::size_t>(index)] = &point;
        (*lists.parked[static_cast<std::size_t>(b)])[static_cast<std::size_t>(index)] = &parked;
    }
    lists.walkers[static_cast<std::size_t>(index)] =
        &addObject(start, entryName(lists.walkerField, index), {0, 0, -layout::kWalkerBehindStart});
    for (int i = 0; i < 2; ++i) {
        SceneObject& sparkle =
            addObject(start, "StartSparkle" + std::to_string(i),
                      {(i == 0 ? -1.0f : 1.0f) * 18, 0, -layout::kBayBehindStart});
        sparkle.setTag("Particle");
        addEffect(sparkle, true);
    }
    // The walker's guide to the buses, removed once a bus is taken.
    if (levelKind(lists.city ? mode::City : mode::OffRoad, index) == LevelKind::PickUp) {
        addObject(start, "FootPng", {0, 0, -layout::kWalkerBehindStart + 4});
    }
}

void addStop(SceneObject& root, const ModeLists& lists, const LevelLayout& level, int index,
             const RoutePath& road, GamePlayBuild& build) {
    SceneObject& stop = addObject(root, "Stop");
    const RoutePath::Pose end = road.at(road.length());
    // The level ends as the bus comes up to the stop, or wherever it drives onto the stop's
    // box (centred on where the bus is placed): a player who comes at the box from beside
    // the road, as off-road at night, arrives there too.
    const float before = layout::kLevelEndBeforeStop + kAcrossRoad.z / 2;
    const float past = layout::kStopBoxLength / 2;
    const RoutePath::Pose trigger = road.at(road.length() - (before - past) / 2);
    const RoutePath::Pose shelter = besideRoute(end, 5);
    lists.poses[static_cast<std::size_t>(index)] =
        &addObject(stop, entryName(lists.poseField, index), end.position, end.yaw);
    lists.ends[static_cast<std::size_t>(index)] =
        &addTriggerVolume(stop, entryName(lists.endField, index), "Untagged", trigger.position,
                          trigger.yaw, {kAcrossRoad.x, kAcrossRoad.y, before + past});
    SceneObject& particle =
        addObject(stop, entryName(lists.particleField, index), shelter.position, shelter.yaw);
    addEffect(particle, true);
    lists.particles[static_cast<std::size_t>(index)] = &particle;

    // The level's own passengers of each bus, waiting where the bus will stand.
    const bool boarding =
        levelKind(lists.city ? mode::City : mode::OffRoad, index) != LevelKind::DropOff;
    std::vector<SceneObject*> groups;
    for (int b = 0; b < kBusCount; ++b) {
        const std::string name =
            lists.city ? recordEntryName("passengerLevels", index, "passengers", b)
                       : recordEntryName("passengerLevelsModeTwo", index, "passengersModeTwo", b);
        SceneObject& group = addInactive(stop, name, end.position, end.yaw);
        addPassengers(group, 2, boarding, 1);
        groups.push_back(&group);
    }
    if (lists.city) {
        build.gm.passengerLevels[static_cast<std::size_t>(index)] = {level.name, groups};
    } else {
        build.gm.passengerLevelsModeTwo[static_cast<std::size_t>(index)] = {level.name, groups};
    }

    if (!lists.city) {
        // Off the track, left of its longest straight: driving in there fails the level.
        const std::vector<float> pieces = road.segmentLengths();
        float along = 0, longestStart = 0, longest = 0;
        for (float piece : pieces) {
            if (piece > longest) longest = piece, longestStart = along;
            along += piece;
        }
        const RoutePath::Pose zone =
            besideRoute(road.at(longestStart + longest / 2), -layout::kFailZoneAside);
        addTriggerVolume(root, "FailZone", "Untagged", zone.position, zone.yaw, {20, 6, 40});
    }
}

void buildMode(GamePlayBuild& build, const std::vector<LevelLayout>& layouts,
               const ModeLists& lists) {
    const std::size_t count = layouts.size();
    for (ObjectList* l :
         {&lists.roots, &lists.walkers, &lists.ends, &lists.poses, &lists.particles})
        l->assign(count, nullptr);
    for (std::size_t b = 0; b < kBusCount; ++b) {
        lists.starts[b]->assign(count, nullptr);
        lists.parked[b]->assign(count, nullptr);
    }
    if (lists.city) {
        build.gm.passengerLevels.resize(count);
    } else {
        build.gm.passengerLevelsModeTwo.resize(count);
    }
    for (std::size_t n = 0; n < count; ++n) {
        const LevelLayout& level = layouts[n];
        const int index = static_cast<int>(n);
        // The root is moved to the level's origin, not rotated: its children lie in the
        // road's own coordinates.
        const RoutePath road(level.route);

        SceneObject& root = build.scene.createRoot(entryName(lists.rootField, index));
        root.setLocalPosition(level.origin);
        root.setActive(false);
        lists.roots[n] = &root;
        addRootChildren(root, lists.city, road);
        addRoute(root, level, road,
                 lists.city ? cityRoadNetwork(index) : offRoadRoadNetwork(index));
        addStart(root, lists, index);
        addStop(root, lists, level, index, road, build);
    }
}

}  // namespace

void buildLevels(GamePlayBuild& build) {
    GameManager& gm = build.gm;
    buildMode(build, cityLevelLayouts(),
              {true,
               "levels",
               gm.levels,
               "tpsPostions",
               gm.tpsPostions,
               {&gm.busPostionOne, &gm.busPostionTwo, &gm.busPostionThree, &gm.busPostionFour},
               {&gm.dumyBusOne, &gm.dumyBusTwo, &gm.dumyBusThree, &gm.dumyBusFour},
               "levelEndTriger",
               gm.levelEndTriger,
               "dumyPostions",
               gm.dumyPostions,
               "stopParticle",
               gm.stopParticle});
    buildMode(build, offRoadLevelLayouts(),
              {false,
               "levelsOffRoad",
               gm.levelsOffRoad,
               "tpsPostionOffRoad",
               gm.tpsPostionOffRoad,
               {&gm.busPostionOneOffRoad, &gm.busPostionTwoOffRoad, &gm.busPostionThreeOffRoad,
                &gm.busPostionFourOffRoad},
               {&gm.dumyBusOneOffRoad, &gm.dumyBusTwoOffRoad, &gm.dumyBusThreeOffRoad,
                &gm.dumyBusFourOffRoad},
               "levelEndTrigerTwo",
               gm.levelEndTrigerTwo,
               "dumyPostionsOffRoad",
               gm.dumyPostionsOffRoad,
               "stopParticleTwo",
               gm.stopParticleTwo});
}

}  // namespace bd
