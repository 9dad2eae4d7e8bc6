#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/media/VisualShape.h"

namespace bd {

class Material;
class TrafficLamps;
class SceneObject;
class WorldLooks;
struct Placed;

// The pieces the worlds are made of, each built from its plan entry under a parent.
// Shelters, rocks and trees off the road get a static box collider (no body), so a bus
// cannot drive through them; cones, bins and barriers are loose bodies it knocks away. In a city the pavements and blocks are solid instead (see
// LevelWorldBuild.cpp): what stands on them needs no collider of its own.

VisualShape& addShape(SceneObject& o, VisualShape::Kind kind, Vec3 size, Material* material,
                      Vec3 offset = {});
// A child carrying one shape.
SceneObject& addPart(SceneObject& parent, std::string name, VisualShape::Kind kind, Vec3 size,
                     Material* material, Vec3 at, float yaw = 0);
void addSolid(SceneObject& o, Vec3 centre, Vec3 size);

void addBuilding(SceneObject& parent, const Placed& b, WorldLooks& looks, int index);
void addStreetLight(SceneObject& parent, const Placed& at, WorldLooks& looks);
// Its three lamps go to `lamps`, which lights them as the traffic's phases turn.
void addTrafficLight(SceneObject& parent, const Placed& at, WorldLooks& looks,
                     TrafficLamps& lamps);
void addTree(SceneObject& parent, const Placed& at, WorldLooks& looks, bool solid);
void addParkedCar(SceneObject& parent, const Placed& at, WorldLooks& looks);
void addShelter(SceneObject& parent, const Placed& at, WorldLooks& looks);
void addRock(SceneObject& parent, const Placed& at, WorldLooks& looks);
// A cone, a bin or a barrier (the plan's variant): a loose body that a bus knocks away.
// Everything it shows hangs on its own object, so it all tumbles together.
SceneObject& addLooseProp(SceneObject& parent, const Placed& at, WorldLooks& looks);

}  // namespace bd
