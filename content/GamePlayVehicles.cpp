#include <array>

#include "Scripts/BusPlayer.h"
#include "Scripts/GameManager.h"
#include "Scripts/PlayerScript.h"
#include "Scripts/SavedKeys.h"
#include "content/GamePlayParts.h"
#include "content/LevelTables.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CharacterWalker.h"
#include "platform/kits/ChaseCamera.h"
#include "platform/kits/DriverViews.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/AnimationController.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleEffect.h"
#include "platform/media/Texture.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"

namespace bd {

namespace {

constexpr int kCharacters = 4;
constexpr int kPassengersPerBusGroup = 3;
constexpr std::array<const char*, kBusCount> kBusNames = {"BusOne", "BusTwo", "BusThree",
                                                          "BusFour"};

SceneObject& addCamera(SceneObject& parent, std::string name, Vec3 at, int depth, float yaw = 0) {
    SceneObject& o = addInactive(parent, std::move(name), at, yaw);
    o.addComponent<Camera>().depth = depth;
    return o;
}

// A bus's paint: its material and the paint textures it can wear, the first its own. The
// material is a shared asset that keeps the paint it was last given, as it would after a
// drive; the scene start puts the first paint back.
constexpr std::array<const char*, kBusPaints> kPaintNames = {"Classic", "Sunset", "Forest",
                                                             "Night"};
constexpr std::array<Color, kBusPaints> kPaintColors = {
    Color{0.95f, 0.78f, 0.1f, 1}, Color{0.9f, 0.35f, 0.2f, 1}, Color{0.2f, 0.6f, 0.3f, 1},
    Color{0.15f, 0.2f, 0.45f, 1}};

std::size_t paintOf(int bus, int index) {
    return static_cast<std::size_t>(((bus + index) % kBusPaints + kBusPaints) % kBusPaints);
}

void addPaint(GamePlayBuild& build, int b, Material*& material,
              std::vector<std::shared_ptr<Texture>>& textures) {
    const std::string bus = kBusNames[static_cast<std::size_t>(b)];
    for (int p = 0; p < kBusPaints; ++p) {
        auto& texture = build.scene.makeAsset<Texture>(bus + "_" + busPaintName(b, p), 8, 8,
                                                        busPaintColor(b, p));
        textures.push_back(texture.shared_from_this());
    }
    material = &build.scene.makeAsset<Material>(bus + "Paint", Color{1, 1, 1, 1}, textures.back());
}

// One drivable bus. Its children 0 and 1 hold one child per city and per off-road level
// (the destination board the bus shows on that level's run).
SceneObject& addBus(GamePlayBuild& build, SceneObject& parent, int b) {
    GameManager& gm = build.gm;
    const auto at = static_cast<std::size_t>(b);
    SceneObject& bus =
        addInactive(parent, entryName("kivoCars", b), {static_cast<float>(b) * 12.0f, 0, -400});
    bus.setTag("Player");
    bus.addComponent<Body>();
    bus.addComponent<BoxCollider>(Vec3{0, 1.6f, 0}, Vec3{2.6f, 3.2f, 12});

    SceneObject& city = addObject(bus, "CityLevels");
    for (std::size_t n = 0; n < cityLevelLayouts().size(); ++n)
        addInactive(city, "Board: " + cityLevelLayouts()[n].name);
    SceneObject& offRoad = addObject(bus, "OffRoadLevels");
    for (std::size_t n = 0; n < offRoadLevelLayouts().size(); ++n)
        addInactive(offRoad, "Board: " + offRoadLevelLayouts()[n].name);

    SceneObject& door = addObject(bus, entryName("doors", b), {1.3f, 0, 4});
    gm.doors[at] = &door.addComponent<AnimationController>("Closed");
    SceneObject& trigger =
        addTriggerVolume(bus, entryName("pickTriger", b), "Untagged",
                         {kDoorTriggerCentre.x, 0, kDoorTriggerCentre.z}, 0, kDoorTriggerSize);
    trigger.setActive(false);
    gm.pickTriger[at] = &trigger;

    // The mirrors look back along the bus's sides and, inside, through the rear window.
    gm.rigthMirror[at] = &addCamera(bus, entryName("rigthMirror", b), {1.5f, 2.4f, 5.5f}, 1, 172);
    gm.leftMirror[at] = &addCamera(bus, entryName("leftMirror", b), {-1.5f, 2.4f, 5.5f}, 1, -172);
    gm.interorMirror[at] = &addCamera(bus, entryName("interorMirror", b), {0, 2.6f, 5.2f}, 1, 180);
    // At the stop: ahead of the bus on the kerb side, looking back at the door, the queue on
    // the kerb and the shelter. The celebration looks down on the bus and its confetti.
    SceneObject& stopView = addCamera(bus, entryName("busCamera", b), {7, 4, 17}, 2);
    stopView.setLocalRotation(lookingAt(stopView.localPosition(), {2.5f, 1, 0}));
    gm.busCamera[at] = &stopView;
    SceneObject& party = addCamera(bus, entryName("conffetiCamera", b), {9, 7, 14}, 3);
    party.setLocalRotation(lookingAt(party.localPosition(), {0, 3, 0}));
    gm.conffetiCamera[at] = &party;
    SceneObject& confetti = addInactive(bus, entryName("conffetiParticle", b), {0, 4, 0});
    // Playing from the start: it shows as soon as the celebration switches it on.
    auto& burst = confetti.addComponent<ParticleEffect>();
    burst.setLook(ParticleEffect::Look::Confetti);
    burst.play();
    gm.conffetiParticle[at] = &confetti;

    SceneObject& pick = addInactive(bus, entryName("passengerPick", b));
    addPassengers(pick, kPassengersPerBusGroup, true, 0);
    gm.passengerPick[at] = &pick;
    SceneObject& drop = addInactive(bus, entryName("passengerDrop", b));
    addPassengers(drop, kPassengersPerBusGroup, false, 0);
    gm.passengerDrop[at] = &drop;

    SceneObject& seats = addObject(bus, "Drivers");
    GameManager::Bus record;
    for (int k = 0; k < kCharacters; ++k) {
        SceneObject& driver =
            addObject(seats, recordEntryName("buses", b, "drivers", k), {-0.6f, 1.2f, 5});
        driver.setActive(k == 0);
        record.drivers.push_back(&driver);
    }
    gm.buses[at] = record;

    // The route markers speak to the bus that drives through them.
    bus.addComponent<BusPlayer>();
    auto& controller = bus.addComponent<VehicleController>();
    // Spots along the road ahead: the dipped beam tilted down onto it, the main beam
    // reaching further. Each hangs on a child turned towards where it shines, so that what
    // the looks hang on the beam objects stays in the bus's frame.
    auto beam = [&](const char* name, float height, float tilt, float range, float angle,
                    float intensity) -> SceneObject& {
        SceneObject& o = addInactive(bus, name, {0, height, 6.1f});
        SceneObject& aim = addObject(o, "Aim");
        aim.setLocalRotation(Quat::euler(tilt, 0, 0));
        auto& light = aim.addComponent<Light>();
        light.type = Light::Type::Spot;
        light.color = {1.0f, 0.93f, 0.8f, 1};
        light.range = range;
        light.spotAngle = angle;
        light.intensity = intensity;
        return o;
    };
    SceneObject& low = beam("LowBeam", 1, 7, 30, 70, 1.6f);
    SceneObject& high = beam("HighBeam", 1.2f, 2, 60, 35, 1.2f);
    controller.lowBeamHeadlights = &low;
    controller.highBeamHeadlights = &high;
    return bus;
}

}  // namespace

const char* busPaintName(int bus, int index) {
    return kPaintNames[paintOf(bus, index)];
}

Color busPaintColor(int bus, int index) {
    return kPaintColors[paintOf(bus, index)];
}

void buildVehicles(GamePlayBuild& build) {
    GameManager& gm = build.gm;
    for (auto* list : {&gm.kivoCars, &gm.busCamera, &gm.conffetiCamera, &gm.rigthMirror,
                       &gm.leftMirror, &gm.interorMirror, &gm.pickTriger, &gm.conffetiParticle,
                       &gm.passengerPick, &gm.passengerDrop})
        list->assign(kBusCount, nullptr);
    gm.doors.assign(kBusCount, nullptr);
    gm.buses.assign(kBusCount, {});

    SceneObject& vehicles = build.scene.createRoot("Vehicles");
    for (int b = 0; b < kBusCount; ++b)
        gm.kivoCars[static_cast<std::size_t>(b)] = &addBus(build, vehicles, b);
    // The bus the level end places at the stop is the driven bus itself.
    gm.kivoBusOne = gm.kivoCars[0];
    gm.kivoBusTwo = gm.kivoCars[1];
    gm.kivoBusThree = gm.kivoCars[2];
    gm.kivoBusFour = gm.kivoCars[3];

    addPaint(build, 0, gm.carOneMaterial, gm.carOneTextures);
    addPaint(build, 1, gm.carTwoMaterial, gm.carTwoTextures);
    addPaint(build, 2, gm.carThreeMaterial, gm.carThreeTextures);
    addPaint(build, 3, gm.carFourMaterial, gm.carFourTextures);

    SceneObject& focus = build.scene.createRoot("cameraFocus");
    auto& chase = focus.addComponent<ChaseCamera>();
    chase.distance = 12.4f;
    chase.height = 2.59f;
    // Over the roof: the camera looks down past the bus's nose at the road just ahead; near
    // a standstill from higher and nearer still, so that a car standing against the nose
    // shows.
    chase.roofHeight = 3.2f;
    chase.standingRise = 3;
    chase.standingCloser = 3;
    gm.cameraFocus = &focus;
    SceneObject& driving = addObject(focus, "kivoCamera");
    driving.addComponent<Camera>().enabled = false;
    gm.kivoCamera = &driving;
    // The driver's seat and the looks to the side; after the chase camera, so it has the
    // last word on the camera's pose.
    auto& views = focus.addComponent<DriverViews>();
    views.camera = &driving;
}

void buildWalkers(GamePlayBuild& build) {
    GameManager& gm = build.gm;
    SceneObject& rig = build.scene.createRoot("tpsController");
    rig.setActive(false);
    gm.tpsController = &rig;
    SceneObject& camera = addObject(rig, "TpsCamera", {0, 3, -6});
    camera.addComponent<Camera>();
    gm.characters.assign(kCharacters, nullptr);
    for (int k = 0; k < kCharacters; ++k) {
        SceneObject& walker = addFigure(rig, entryName("characters", k), "Untagged", {}, true);
        walker.setActive(false);
        // The player walks the figure with the driving controls; the camera follows it.
        walker.addComponent<CharacterWalker>().followCamera = &camera;
        // Its trigger sphere and kinematic body meet the buses' boarding zones.
        walker.addComponent<PlayerScript>();
        gm.characters[static_cast<std::size_t>(k)] = &walker;
    }
}

}  // namespace bd
