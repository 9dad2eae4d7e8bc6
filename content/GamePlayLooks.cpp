#include <string_view>
#include <array>

#include "Scripts/GameManager.h"
#include "Scripts/WheelSnowMarks.h"
#include "content/GamePlayParts.h"
#include "content/GamePlayTraffic.h"
#include "content/LevelTables.h"
#include "content/world/LevelWorld.h"
#include "content/world/PropMotion.h"
#include "content/world/Props.h"
#include "content/world/WorldLooks.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/AnimationController.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleEffect.h"
#include "platform/media/TrailRenderer.h"
#include "platform/media/VisualShape.h"
#include "platform/physics/BoxCollider.h"

namespace bd {

namespace {

using Kind = VisualShape::Kind;
constexpr Color kHeadlightGlow{1.0f, 0.95f, 0.8f, 1};
constexpr Color kTailGlow{0.9f, 0.1f, 0.05f, 1};
constexpr Color kCabinGlow{0.7f, 0.75f, 0.7f, 1};
// What the headlights' pool adds to the road it lies on (half of it, being see-through).
constexpr Color kBeamPoolGlow{0.95f, 0.82f, 0.55f, 1};
constexpr Vec3 kBusSize{2.55f, 3.0f, 12};

// A bus's look in its own frame (the door on the right, the front at +Z). `paint` colours
// the body; windows, wheels and lamps are shared.
void dressBus(SceneObject& bus, Material* paint, WorldLooks& looks, bool drivable) {
    const auto& p = looks.palette();
    SceneObject& body = addPart(bus, "Body", Kind::Box, {kBusSize.x, 2.5f, kBusSize.z}, paint,
                                {0, 1.8f, 0});
    // The drivable buses wear the paint the player picks, a material of their own.
    if (drivable) looks.addNightShaded(*body.getComponent<VisualShape>());
    addPart(body, "Skirt", Kind::Box, {kBusSize.x - 0.05f, 0.4f, kBusSize.z - 0.1f}, p.darkMetal,
            {0, -1.3f, 0});
    // The chase camera looks down on the driven bus's roof: in its paint, it shows the
    // bus's outline against the road, at night too.
    SceneObject& roof = addPart(body, "Roof", Kind::Box, {kBusSize.x - 0.3f, 0.2f, kBusSize.z - 1},
                                drivable ? paint : p.metal, {0, 1.35f, 0});
    if (drivable) looks.addNightShaded(*roof.getComponent<VisualShape>());
    // Side windows from behind the door to the back, and the windscreen.
    SceneObject& windows = addPart(body, "Windows", Kind::Box, {kBusSize.x + 0.06f, 1.0f, 9.6f},
                                   p.glass, {0, 0.45f, -0.9f});
    looks.addNightLit(*windows.getComponent<VisualShape>(), kCabinGlow);
    addPart(body, "Windscreen", Kind::Box, {kBusSize.x - 0.2f, 1.5f, 0.08f}, p.glass,
            {0, 0.25f, kBusSize.z / 2 + 0.02f});
    addPart(body, "RearWindow", Kind::Box, {kBusSize.x - 0.4f, 0.8f, 0.08f}, p.glass,
            {0, 0.55f, -kBusSize.z / 2 - 0.02f});
    // Head and tail lamps glow while the bus's lights are on (its low-beam object carries
    // the switch); a parked bus's stay dark.
    const auto* controller = bus.getComponent<VehicleController>();
    SceneObject* beam = drivable && controller ? controller->lowBeamHeadlights : nullptr;
    LampSwitch* lamps = beam ? &beam->addComponent<LampSwitch>() : nullptr;
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& head = addPart(body, side < 0 ? "HeadlightLeft" : "HeadlightRight", Kind::Box,
                                    {0.45f, 0.22f, 0.06f}, p.lamp,
                                    {side * 0.9f, -0.85f, kBusSize.z / 2 + 0.03f});
        SceneObject& tail = addPart(body, side < 0 ? "TailLightLeft" : "TailLightRight",
                                    Kind::Box, {0.3f, 0.3f, 0.06f}, p.signRed,
                                    {side * 1.0f, -0.7f, -kBusSize.z / 2 - 0.03f});
        if (!lamps) continue;
        lamps->lamps.push_back({head.getComponent<VisualShape>(), kHeadlightGlow});
        lamps->lamps.push_back({tail.getComponent<VisualShape>(), kTailGlow});
    }
    // At night the beams light the road ahead: a pool lying on the road in the bus's frame
    // under each beam object (which stands at the front, about 1 m up), the dipped beam's
    // brighter near the bus, the main beam's reaching far enough to show beyond the bus
    // from the chase camera.
    const struct {
        SceneObject* beam;
        const char* name;
        Vec3 size;
        float ahead;  // metres from the bus's centre to the pool's
    } pools[] = {{beam, "BeamPoolNear", {9, 0.02f, 26}, 17},
                 {controller && drivable ? controller->highBeamHeadlights : nullptr, "BeamPool",
                  {7, 0.02f, 80}, 50}};
    for (const auto& pool : pools) {
        if (!pool.beam) continue;
        const Vec3 at = pool.beam->localPosition();
        SceneObject& o = addPart(*pool.beam, pool.name, Kind::Cylinder, pool.size, p.beamPool,
                                 {0, 0.05f - at.y, pool.ahead - at.z});
        auto& shape = *o.getComponent<VisualShape>();
        shape.emission = kBeamPoolGlow;
        looks.addNightShape(shape);
    }
    addPart(body, "Destination", Kind::Box, {1.6f, 0.3f, 0.05f}, p.lamp,
            {0, 1.05f, kBusSize.z / 2 + 0.04f});
    // Wheels: a mount that keeps the wheel's place and upright axes (the snow marks look
    // down from it), a hub that turns about its x axis as the bus rolls, and the tyre
    // inside lying on its side.
    std::vector<SceneObject*> mounts, hubs;
    int n = 0;
    for (float z : {3.8f, -3.6f}) {
        for (float side : {-1.0f, 1.0f}) {
            SceneObject& mount = addObject(bus, "Wheel" + std::to_string(n++), {side * 1.1f, 0.5f, z});
            SceneObject& hub = addObject(mount, "Spin");
            SceneObject& tyre = addPart(hub, "Tyre", Kind::Cylinder, {1.0f, 0.36f, 1.0f}, p.tyre, {});
            tyre.setLocalRotation(Quat::euler(0, 0, 90));
            addPart(tyre, "Hub", Kind::Cylinder, {0.5f, 0.38f, 0.5f}, p.metal, {});
            mounts.push_back(&mount);
            hubs.push_back(&hub);
        }
    }
    if (!drivable) return;
    auto& rolling = bus.addComponent<RollingWheels>();
    rolling.wheels = hubs;
    rolling.radius = 0.5f;
    // Snow tracks at the wheels, drawn in snow only; the marks move each track to the
    // ground under its wheel.
    auto& marks = bus.addComponent<WheelSnowMarks>();
    for (std::size_t w = 0; w < mounts.size(); ++w) {
        SceneObject& track = addObject(bus, "SnowTrack" + std::to_string(w));
        auto& trail = track.addComponent<TrailRenderer>();
        trail.emitting = false;
        marks.wheels.push_back({mounts[w]->name(), nullptr, mounts[w], &trail});
    }
    looks.addSnowMarks(marks);
}

void dressDoor(SceneObject& door, AnimationController* animation, WorldLooks& looks) {
    // The door object stands at the body's right side, 4 m ahead of the centre.
    const Vec3 closed{0.0f, 1.45f, 0};
    SceneObject& leaf = addPart(door, "DoorLeaf", Kind::Box, {0.08f, 2.5f, 1.3f},
                                looks.palette().glass, closed);
    auto& motion = door.addComponent<DoorLeaf>();
    motion.door = animation;
    motion.leaf = &leaf;
    motion.closedAt = closed;
    motion.openAt = {0.25f, 1.45f, -1.2f};
}

// A person: body, head and two legs that swing while walking; seated drivers show no legs.
void dressFigure(SceneObject& figure, WorldLooks& looks, int look, bool seated) {
    const auto& p = looks.palette();
    Material* clothes = p.clothes[static_cast<std::size_t>(look) % p.clothes.size()];
    const float hip = seated ? 0.0f : 0.85f;
    addPart(figure, "Torso", Kind::Capsule, {0.46f, 0.85f, 0.3f}, clothes, {0, hip + 0.4f, 0});
    addPart(figure, "Head", Kind::Sphere, {0.26f, 0.28f, 0.26f}, p.skin, {0, hip + 0.98f, 0});
    if (seated) return;
    auto leg = [&](const char* name, float x) -> SceneObject& {
        SceneObject& pivot = addObject(figure, name, {x, hip, 0});
        addPart(pivot, "Shin", Kind::Box, {0.16f, hip, 0.2f}, p.darkMetal, {0, -hip / 2, 0});
        return pivot;
    };
    auto& gait = figure.addComponent<FigureGait>();
    gait.animation = figure.getComponent<AnimationController>();
    gait.leftLeg = &leg("LegLeft", -0.11f);
    gait.rightLeg = &leg("LegRight", 0.11f);
}

void dressFiguresUnder(SceneObject& o, WorldLooks& looks, int& count) {
    const bool figure = o.getComponent<AnimationController>() && o.compareTag("Passenger");
    const bool waiting = o.name().rfind("Waiting", 0) == 0 && o.getComponent<AnimationController>();
    if (figure || waiting) dressFigure(o, looks, count++, false);
    for (const auto& child : o.children()) dressFiguresUnder(*child, looks, count);
}

void dressSpeedCamera(SceneObject& camera, WorldLooks& looks) {
    const auto& p = looks.palette();
    // On the pavement at the right, its head over the kerb looking back at the traffic.
    addPart(camera, "Pole", Kind::Cylinder, {0.2f, 4.4f, 0.2f}, p.darkMetal, {6.2f, 2.2f, 0});
    SceneObject& head = addPart(camera, "CameraBox", Kind::Box, {0.7f, 0.5f, 0.9f}, p.sign,
                                {5.8f, 4.4f, 0});
    SceneObject& flash = addPart(head, "Flash", Kind::Box, {0.3f, 0.2f, 0.06f}, p.lamp,
                                 {0, 0, -0.46f});
    auto& behaviour = camera.addComponent<CameraFlash>();
    behaviour.flash = flash.getComponent<VisualShape>();
    // The indicator light the camera switches off once passed.
    if (SceneObject* indicator = camera.findDescendant("cameraImage")) {
        addShape(*indicator, Kind::Sphere, {0.2f, 0.2f, 0.2f}, p.signRed).emission = {0.9f, 0.1f,
                                                                                    0.05f, 1};
    }
}

void dressStop(SceneObject& stop, WorldLooks& looks) {
    // A yellow box on the road where the bus stands to let passengers on and off.
    const auto& p = looks.palette();
    for (SceneObject* pose = nullptr; const auto& child : stop.children()) {
        if (child->name().rfind("dumyPostions", 0) != 0) continue;
        pose = child.get();
        SceneObject& marking = addObject(stop, "StopMarking", pose->localPosition());
        marking.setLocalRotation(pose->localRotation());
        // It glows at night, so that it is seen from beyond the headlights.
        constexpr Color kGlow{0.9f, 0.75f, 0.2f, 1};
        const auto line = [&](const char* name, Vec3 size, Vec3 at) {
            looks.addNightLit(*addPart(marking, name, Kind::Box, size, p.sign, at).getComponent<VisualShape>(),
                              kGlow);
        };
        constexpr float kHalf = layout::kStopBoxLength / 2;
        for (float side : {-1.6f, 1.6f}) line("Edge", {0.2f, 0.01f, 2 * kHalf}, {side, 0.026f, 0});
        for (float end : {-kHalf, kHalf}) line("End", {3.4f, 0.01f, 0.2f}, {0, 0.026f, end});
        break;
    }
}

void dressLevel(SceneObject& root, const std::array<Material*, 4>& parkedPaints,
                WorldLooks& looks, bool city, int index, SceneObject* wrongSideUi) {
    SceneObject& world = addObject(root, "World");
    auto& builder = world.addComponent<LevelWorld>();
    builder.city = city;
    builder.level = index;
    builder.looks = &looks;
    addLevelTraffic(root, city, index, wrongSideUi);
    int figures = index;
    dressFiguresUnder(root, looks, figures);
    if (SceneObject* start = root.findDescendant("Start")) {
        int b = 0;
        for (const auto& child : start->children()) {
            if (child->name().rfind("dumyBus", 0) != 0) continue;
            dressBus(*child, parkedPaints[static_cast<std::size_t>(b++ % 4)], looks, false);
        }
    }
    if (SceneObject* cameras = root.findDescendant("SpeedCameras")) {
        for (const auto& cam : cameras->children()) dressSpeedCamera(*cam, looks);
    }
    if (SceneObject* stop = root.findDescendant("Stop")) dressStop(*stop, looks);
}

SceneObject& addFollowingEffect(SceneObject& parent, std::string name, const char* tag) {
    SceneObject& o = addObject(parent, std::move(name), {0, 12, 8});
    o.setTag(tag);
    o.setActive(false);
    // The weather falls around the camera; these two draw it.
    o.addComponent<ParticleEffect>().setLook(std::string_view(tag) == "Snow"
                                                 ? ParticleEffect::Look::Snow
                                                 : ParticleEffect::Look::Rain);
    return o;
}

}  // namespace

void buildWorld(GamePlayBuild& build) {
    GameManager& gm = build.gm;
    Scene& scene = build.scene;
    SceneObject* weather = gm.sunnyLight ? gm.sunnyLight->parent() : nullptr;
    SceneObject& host = weather ? *weather : scene.createRoot("WorldLooks");
    auto& looks = host.addComponent<WorldLooks>();
    looks.makePalette(scene);
    const std::pair<SceneObject*, WeatherShow> lights[] = {{gm.sunnyLight, WeatherShow::Clear},
                                                           {gm.nightLight, WeatherShow::Night},
                                                           {gm.rainStrom, WeatherShow::Rain},
                                                           {gm.snowLight, WeatherShow::Snow}};
    for (const auto& [light, show] : lights) {
        if (!light) continue;
        auto& look = light->addComponent<WeatherLook>();
        look.looks = &looks;
        look.weather = show;
    }

    // The buses: the drivable ones in their paint material (the paint the player picks),
    // the parked ones in the four paints of their own.
    const std::array<Material*, 4> paints = {gm.carOneMaterial, gm.carTwoMaterial,
                                             gm.carThreeMaterial, gm.carFourMaterial};
    const std::array<std::vector<std::shared_ptr<Texture>>*, 4> textures = {
        &gm.carOneTextures, &gm.carTwoTextures, &gm.carThreeTextures, &gm.carFourTextures};
    std::array<Material*, 4> parked{};
    for (std::size_t b = 0; b < 4; ++b) {
        // A bus's own paint heads its list: the parked twin wears what the bus will.
        std::shared_ptr<Texture> own =
            textures[b]->empty() ? std::shared_ptr<Texture>{} : textures[b]->front();
        parked[b] = &scene.makeAsset<Material>("ParkedBus" + std::to_string(b), Color{1, 1, 1, 1}, own);
    }
    for (std::size_t b = 0; b < gm.kivoCars.size() && b < paints.size(); ++b) {
        SceneObject* bus = gm.kivoCars[b];
        if (!bus) continue;
        dressBus(*bus, paints[b], looks, true);
        if (b < gm.doors.size() && gm.doors[b]) dressDoor(gm.doors[b]->object(), gm.doors[b], looks);
        if (b < gm.buses.size()) {
            for (SceneObject* driver : gm.buses[b].drivers) {
                if (driver) dressFigure(*driver, looks, static_cast<int>(b), true);
            }
        }
        int figures = static_cast<int>(b);
        dressFiguresUnder(*bus, looks, figures);
    }
    for (std::size_t k = 0; k < gm.characters.size(); ++k) {
        if (gm.characters[k]) dressFigure(*gm.characters[k], looks, static_cast<int>(k), false);
    }
    for (std::size_t n = 0; n < gm.levels.size(); ++n) {
        if (gm.levels[n]) dressLevel(*gm.levels[n], parked, looks, true, static_cast<int>(n), build.wrongSideUi);
    }
    for (std::size_t n = 0; n < gm.levelsOffRoad.size(); ++n) {
        if (gm.levelsOffRoad[n])
            dressLevel(*gm.levelsOffRoad[n], parked, looks, false, static_cast<int>(n),
                       build.wrongSideUi);
    }
    // Rain and snow falling around the camera, wherever the bus is; the presets switch
    // them with the other effects of their tag.
    if (gm.cameraFocus) {
        addFollowingEffect(*gm.cameraFocus, "RainNearCamera", "RainParticle");
        addFollowingEffect(*gm.cameraFocus, "SnowNearCamera", "Snow");
    }
}

}  // namespace bd
