/*
 * Builds street furniture, buildings and loose props out of simple shapes. A builder makes an
 * object at its plan entry's position and yaw, then hangs shapes, child parts and colliders on it,
 * measured from the object's origin at its foot. Materials come from the palette in the looks, and
 * shapes that glow after dark are handed back to the looks, which need the shape to exist first.
 * Nothing is remembered here between calls.
 */
#include "content/world/Props.h"

#include "content/GamePlayParts.h"
#include "content/world/PropMotion.h"
#include "content/world/WorldLooks.h"
#include "content/world/WorldPlan.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Light.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LooseBody.h"

namespace bd {

namespace {
using Kind = VisualShape::Kind;
// Warm and softer than a lamp: a lit floor among dark walls, not a beacon.
constexpr Color kWindowGlow{0.7f, 0.55f, 0.28f, 1};
// Shared by the street lamp's box, the light it casts and the shelter's ceiling light, so they
// match.
constexpr Color kLampGlow{1.0f, 0.85f, 0.55f, 1};
constexpr Color kPanelGlow{0.45f, 0.55f, 0.7f, 1};
constexpr Color kReflectorGlow{0.75f, 0.32f, 0.06f, 1};
}  // namespace

// Adds one more shape to an object, which may carry several. The offset moves the shape's centre,
// so a box of height h needs h / 2 to stand on the object's origin.
VisualShape& addShape(SceneObject& o, VisualShape::Kind kind, Vec3 size, Material* material,
                      Vec3 offset) {
    auto& shape = o.addComponent<VisualShape>(kind, size, material);
    shape.offset = offset;
    return shape;
}

// The shape sits at the child's own origin, so `at` is the centre of the part and not its foot.
SceneObject& addPart(SceneObject& parent, std::string name, VisualShape::Kind kind, Vec3 size,
                     Material* material, Vec3 at, float yaw) {
    SceneObject& o = addObject(parent, std::move(name), at, yaw);
    addShape(o, kind, size, material);
    return o;
}

// The centre is relative to the object, so a box standing on the ground needs half its height here
// too.
void addSolid(SceneObject& o, Vec3 centre, Vec3 size) {
    o.addComponent<BoxCollider>(centre, size);
}

void addBuilding(SceneObject& parent, const Placed& b, WorldLooks& looks, int index) {
    const auto& p = looks.palette();
    const Vec3 size = b.size;
    SceneObject& o = addObject(parent, "Building" + std::to_string(index), b.position, b.yaw);
    // Varies the walls along a row while giving the same building the same material each time.
    // With five materials, building 3 of variant 1 takes (21 + 1) % 5 = 2.
    const auto wall = static_cast<std::size_t>(index * 7 + b.variant) % p.walls.size();
    // The walls' texture has a window a floor (the plan's 3.2 m) high in each cell, some of
    // them lit at night: the wall's emission shows where the texture says.
    auto& walls = addShape(o, Kind::Box, size, p.walls[wall], {0, size.y / 2, 0});
    looks.addNightLit(walls, kWindowGlow);
    // Centred on the top of the walls, the slab stands 0.175 m above them and overhangs by 0.15 m
    // on each side.
    addPart(o, "Roof", Kind::Box, {size.x + 0.3f, 0.35f, size.z + 0.3f}, p.roof, {0, size.y, 0});
}

void addStreetLight(SceneObject& parent, const Placed& at, WorldLooks& looks) {
    const auto& p = looks.palette();
    SceneObject& o = addObject(parent, "StreetLight", at.position, at.yaw);
    addShape(o, Kind::Box, {0.18f, at.size.y, 0.18f}, p.darkMetal, {0, at.size.y / 2, 0});
    // Only variant 1 gets a collider, a little wider than the post that is seen.
    if (at.variant == 1) addSolid(o, {0, at.size.y / 2, 0}, {0.3f, at.size.y, 0.3f});
    // The arm reaches over the road (the object faces it).
    addPart(o, "Arm", Kind::Box, {0.12f, 0.12f, 1.8f}, p.darkMetal, {0, at.size.y - 0.1f, 0.9f});
    // The lamp box runs from 1.2 to 2.0 m out, just past the arm's end at 1.8 m.
    SceneObject& head = addPart(o, "Lamp", Kind::Box, {0.45f, 0.18f, 0.8f}, p.lamp,
                                {0, at.size.y - 0.25f, 1.6f});
    looks.addNightLit(*head.getComponent<VisualShape>(), kLampGlow);
    // A pool of light on the street under it, at night.
    auto& glow = addObject(o, "LampLight", {0, at.size.y - 0.5f, 1.6f}).addComponent<Light>();
    glow.type = Light::Type::Point;
    glow.color = kLampGlow;
    glow.intensity = 1.2f;
    glow.range = 14;
    looks.addNightLight(glow);
}

void addTrafficLight(SceneObject& parent, const Placed& at, WorldLooks& looks,
                     TrafficLamps& lamps) {
    const auto& p = looks.palette();
    SceneObject& o = addObject(parent, "TrafficLight", at.position, at.yaw);
    addShape(o, Kind::Box, {0.15f, 3.0f, 0.15f}, p.darkMetal, {0, 1.5f, 0});
    // Reaches from 2.9 to 4.0 m, overlapping the 3 m pole by 0.1 m so that no gap shows.
    addPart(o, "Housing", Kind::Box, {0.38f, 1.1f, 0.3f}, p.darkMetal, {0, 3.45f, 0});
    // Lamps face the waiting traffic (the object's +Z); `TrafficLamps` lights them as the
    // traffic's phase for this approach (the plan's variant) goes round.
    Material* colours[] = {p.signRed, p.signAmber, p.signGreen};
    // Materials, names and shapes share one index, red first, which is the order the lamps are
    // passed on in below.
    const char* names[] = {"Red", "Amber", "Green"};
    VisualShape* shapes[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Square lamps: hundreds of spheres would cost a software renderer dearly.
        SceneObject& lamp = addPart(o, names[i], Kind::Box, {0.22f, 0.22f, 0.06f}, colours[i],
                                    {0, 3.8f - 0.34f * static_cast<float>(i), 0.16f});
        shapes[i] = lamp.getComponent<VisualShape>();
    }
    lamps.add(at.variant, shapes[0], shapes[1], shapes[2]);
}

void addTree(SceneObject& parent, const Placed& at, WorldLooks& looks, bool solid) {
    const auto& p = looks.palette();
    SceneObject& o = addObject(parent, "Tree", at.position, at.yaw);
    // A 10 m tree has 3.5 m of trunk and 6.5 m of crown. The trunk's cylinder is made 0.5 m longer
    // so that it runs up into the crown.
    const float trunk = at.size.y * 0.35f;
    addShape(o, Kind::Cylinder, {0.35f, trunk + 0.5f, 0.35f}, p.bark, {0, (trunk + 0.5f) / 2, 0});
    // The collider is 3 m high whatever the tree's size, and follows the trunk, not the crown.
    if (solid) addSolid(o, {0, 1.5f, 0}, {0.45f, 3, 0.45f});
    const float crown = at.size.y - trunk;
    if (at.variant == 1) {
        addPart(o, "Crown", Kind::Capsule, {at.size.x, crown, at.size.z}, p.needles,
                {0, trunk + crown / 2, 0});
    } else {
        addPart(o, "Crown", Kind::Sphere, {at.size.x, crown, at.size.z}, p.leaves,
                {0, trunk + crown / 2, 0});
    }
}

void addParkedCar(SceneObject& parent, const Placed& at, WorldLooks& looks) {
    const auto& p = looks.palette();
    SceneObject& o = addObject(parent, "ParkedCar", at.position, at.yaw);
    Material* paint = p.cars[static_cast<std::size_t>(at.variant) % p.cars.size()];
    // The body spans 0.35 to 1.05 m above the ground. The cabin starts at 1.025 m, slightly sunk
    // into it.
    addShape(o, Kind::Box, {at.size.x, 0.7f, at.size.z}, paint, {0, 0.7f, 0});
    addPart(o, "Cabin", Kind::Box, {at.size.x - 0.15f, 0.55f, at.size.z * 0.5f}, p.glass,
            {0, 1.3f, -0.2f});
    // One dark box stands for the four wheels, narrower than the body and 0.6 m short of it at
    // either end.
    addPart(o, "Wheels", Kind::Box, {at.size.x - 0.1f, 0.6f, at.size.z - 1.2f}, p.tyre,
            {0, 0.3f, 0});
}

void addShelter(SceneObject& parent, const Placed& at, WorldLooks& looks) {
    const auto& p = looks.palette();
    const Vec3 s = at.size;
    // Open towards the road (local -X), its back wall away from it.
    SceneObject& o = addObject(parent, "BusShelter", at.position, at.yaw);
    addShape(o, Kind::Box, {s.x + 0.3f, 0.12f, s.z + 0.2f}, p.metal, {0, s.y, 0});
    // Covers only the half away from the road, from the middle to the back wall, and leaves the
    // open front free.
    addSolid(o, {s.x / 4, s.y / 2, 0}, {s.x / 2, s.y, s.z});
    // Its walls are lit panels at night, seen from far off.
    SceneObject& back = addPart(o, "BackWall", Kind::Box, {0.06f, s.y - 0.3f, s.z}, p.glass,
                                {s.x / 2, (s.y - 0.3f) / 2 + 0.15f, 0});
    looks.addNightLit(*back.getComponent<VisualShape>(), kPanelGlow);
    for (int side : {-1, 1}) {
        SceneObject& wall = addPart(o, side < 0 ? "SideWallBack" : "SideWallFront", Kind::Box,
                                    {s.x, s.y - 0.3f, 0.06f}, p.glass,
                                    {0, (s.y - 0.3f) / 2 + 0.15f, static_cast<float>(side) * s.z / 2});
        looks.addNightLit(*wall.getComponent<VisualShape>(), kPanelGlow);
    }
    addPart(o, "Bench", Kind::Box, {0.45f, 0.08f, s.z - 0.6f}, p.bark, {s.x / 2 - 0.35f, 0.45f, 0});
    SceneObject& sign = addPart(o, "StopSign", Kind::Cylinder, {0.08f, 2.6f, 0.08f}, p.darkMetal,
                                {-s.x / 2, 1.3f, s.z / 2 + 0.6f});
    // A child of the pole, whose origin is its centre at 1.3 m, so 1.2 m more puts the plate's
    // centre at 2.5 m.
    addPart(sign, "Plate", Kind::Box, {0.05f, 0.6f, 0.6f}, p.sign, {0, 1.2f, 0});
    SceneObject& light = addPart(o, "Light", Kind::Box, {0.6f, 0.05f, s.z * 0.6f}, p.lamp,
                                 {0, s.y - 0.08f, 0});
    looks.addNightLit(*light.getComponent<VisualShape>(), kLampGlow);
}

void addRock(SceneObject& parent, const Placed& at, WorldLooks& looks) {
    SceneObject& o = addObject(parent, "Rock", at.position, at.yaw);
    // The centre is lower than half the height, which sinks the rock's bottom 15% into the ground.
    // A 2 m rock reaches from -0.3 to 1.7 m.
    addShape(o, Kind::Sphere, at.size, looks.palette().rock, {0, at.size.y * 0.35f, 0});
    // The box is shrunk to 80% so that its corners stick out less beyond the round shape.
    addSolid(o, {0, at.size.y * 0.35f, 0}, at.size * 0.8f);
}

SceneObject& addLooseProp(SceneObject& parent, const Placed& at, WorldLooks& looks) {
    const auto& p = looks.palette();
    // A variant that is not a cone, bin or post becomes a barrier, both in this name and in the
    // branches below. The two lists must stay in step.
    SceneObject& o = addObject(parent, at.variant == kLooseCone    ? "Cone"
                                       : at.variant == kLooseBin   ? "Bin"
                                       : at.variant == kLoosePost  ? "TrackPost"
                                                                   : "Barrier",
                               at.position, at.yaw);
    const Vec3 s = at.size;
    // One box over the whole size, standing on the origin, serves for the collisions whatever the
    // shapes look like.
    o.addComponent<BoxCollider>(Vec3{0, s.y / 2, 0}, s);
    auto& body = o.addComponent<LooseBody>();
    if (at.variant == kLooseCone) {
        body.mass = 4;
        // The pieces stack without gaps: base to 0.04 m, then cone to 0.34, white band to 0.46 and
        // tip to 0.70. Only the widths follow the plan's size, so the collider fits the stack when
        // the plan's height is 0.7 m.
        addShape(o, Kind::Box, {s.x, 0.04f, s.z}, p.cone, {0, 0.02f, 0});
        addShape(o, Kind::Cylinder, {s.x * 0.7f, 0.3f, s.z * 0.7f}, p.cone, {0, 0.19f, 0});
        addShape(o, Kind::Cylinder, {s.x * 0.5f, 0.12f, s.z * 0.5f}, p.marking, {0, 0.4f, 0});
        addShape(o, Kind::Cylinder, {s.x * 0.32f, 0.24f, s.z * 0.32f}, p.cone, {0, 0.58f, 0});
    } else if (at.variant == kLoosePost) {
        // A white post with an orange band near its top (it still shows against snow) that
        // shines back at night as reflectors do, so the track's edges show in the dark;
        // plastic and hollow.
        body.mass = 5;
        addShape(o, Kind::Box, {s.x, s.y, s.z}, p.marking, {0, s.y / 2, 0});
        // The band is 0.02 m wider than the post, so its faces lie 0.01 m outside and do not
        // coincide with the white ones. It covers from 0.40 to 0.08 m below the top.
        looks.addNightLit(addShape(o, Kind::Box, {s.x + 0.02f, 0.32f, s.z + 0.02f}, p.cone,
                                   {0, s.y - 0.24f, 0}),
                          kReflectorGlow);
    } else if (at.variant == kLooseBin) {
        body.mass = 15;
        addShape(o, Kind::Box, {s.x - 0.04f, s.y - 0.07f, s.z - 0.04f}, p.bin, {0, (s.y - 0.07f) / 2, 0});
        // The lid takes the top 0.07 m that the body leaves free, and is 0.04 m wider than it.
        addShape(o, Kind::Box, {s.x, 0.07f, s.z}, p.bin, {0, s.y - 0.035f, 0});
        // A dark bar along the lower back edge stands for the wheels.
        addShape(o, Kind::Box, {s.x * 0.9f, 0.18f, 0.18f}, p.tyre, {0, 0.09f, -s.z / 2 + 0.09f});
    } else {
        body.mass = 12;
        for (const float side : {-1.0f, 1.0f}) {
            addShape(o, Kind::Box, {0.08f, 0.04f, s.z}, p.darkMetal, {side * (s.x / 2 - 0.1f), 0.02f, 0});
            addShape(o, Kind::Box, {0.06f, s.y - 0.05f, 0.06f}, p.metal,
                     {side * (s.x / 2 - 0.1f), (s.y - 0.05f) / 2 + 0.04f, 0});
        }
        // The board in red and white bands.
        for (int band = 0; band < 4; ++band) {
            // The board is 0.1 m shorter than the barrier. At a width of 1.3 m the bands are 0.3 m
            // wide, centred at -0.45, -0.15, 0.15 and 0.45.
            const float w = (s.x - 0.1f) / 4;
            addShape(o, Kind::Box, {w, 0.25f, 0.04f}, band % 2 == 0 ? p.cone : p.marking,
                     {-s.x / 2 + 0.05f + w * (static_cast<float>(band) + 0.5f), s.y - 0.2f, 0});
        }
    }
    return o;
}

}  // namespace bd
