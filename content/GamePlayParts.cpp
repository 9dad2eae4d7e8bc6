/*
 * Helpers that hang named children under a parent and return a reference to the new object or
 * component, so the caller can go on equipping it. Inactive objects, trigger volumes and figures
 * start from addObject and then add their own parts, while addPassengers builds on addFigure and
 * gives its figures a path to walk. Positions are in the parent's frame and angles in degrees.
 */
#include "content/GamePlayParts.h"

#include <cmath>

#include "content/RouteGeometry.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/PathFollower.h"
#include "platform/media/AnimationController.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace bd {

std::string entryName(std::string_view field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

std::string recordEntryName(std::string_view field, int index, std::string_view inner,
                            int innerIndex) {
    // For "buses", 2, "drivers" and 1 this gives "buses[2].drivers[1]".
    return entryName(field, index) + "." + entryName(inner, innerIndex);
}

SceneObject& addObject(SceneObject& parent, std::string name, Vec3 localPosition, float yaw) {
    SceneObject& o = parent.addChild(std::move(name));
    o.setLocalPosition(localPosition);
    o.setLocalRotation(yawRotation(yaw));
    return o;
}

SceneObject& addInactive(SceneObject& parent, std::string name, Vec3 localPosition, float yaw) {
    SceneObject& o = addObject(parent, std::move(name), localPosition, yaw);
    o.setActive(false);
    return o;
}

Quat lookingAt(Vec3 from, Vec3 to) {
    const Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    constexpr float kDegrees = 180.0f / 3.14159265358979f;
    // x comes before z because a heading of zero faces +Z: a target straight along +X gives 90.
    // Equal points give zero for both angles.
    const float yaw = std::atan2(d.x, d.z) * kDegrees;
    // Negated because a positive pitch tilts down: a target 3 below and 17.6 away on the level
    // gives about +9.7.
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
    return Quat::euler(pitch, yaw, 0);
}

SceneObject& addTriggerVolume(SceneObject& parent, std::string name, std::string tag,
                              Vec3 localPosition, float yaw, Vec3 size) {
    SceneObject& o = addObject(parent, std::move(name), localPosition, yaw);
    o.setTag(std::move(tag));
    // Raised by half the height so that the object's position marks the floor: a height of 2 spans
    // 0 to 2.
    auto& box = o.addComponent<BoxCollider>(Vec3{0, size.y / 2, 0}, size);
    box.isTrigger = true;
    return o;
}

SceneObject& addFigure(SceneObject& parent, std::string name, std::string tag, Vec3 localPosition,
                       bool trigger) {
    SceneObject& o = addObject(parent, std::move(name), localPosition);
    o.setTag(std::move(tag));
    o.addComponent<Body>().isKinematic = true;
    auto& sphere = o.addComponent<SphereCollider>();
    sphere.center = {0, 0.9f, 0};
    sphere.radius = 0.3f;
    sphere.isTrigger = trigger;
    o.addComponent<AnimationController>("Idle");
    return o;
}

SoundSource& addSound(SceneObject& parent, std::string name, std::string clip, double seconds,
                      bool loop) {
    SceneObject& o = parent.addChild(std::move(name));
    return o.addComponent<SoundSource>(SoundClip{std::move(clip), seconds}, loop);
}

void addPassengers(SceneObject& group, int count, bool boarding, int rank) {
    const float queue = static_cast<float>(rank) * 2.4f;
    // Three figures at rank 0 reach 2.4 back, just where rank 1 begins, so the half metre sideways
    // keeps their seats apart.
    const float aisle = rank > 0 ? -0.5f : 0.0f;
    for (int i = 0; i < count; ++i) {
        const float step = static_cast<float>(i) * 1.2f;
        // Boarding: along the kerb, in through the door, down the aisle. Alighting: the
        // other way, out onto the kerb.
        const Vec3 kerb{4.0f + 0.5f * static_cast<float>(i), 0, 1.0f - step - queue};
        // With i = 2 and rank 1, step and queue are both 2.4: the seat is at z = -5.8, the kerb
        // place at z = -3.8.
        const Vec3 seat{aisle, 0, -1.0f - step - queue};
        const std::vector<Vec3> in = {{3.0f, 0, 4.0f}, {1.0f, 0, 4.0f}, {0.0f, 0, 2.5f}, seat};
        const std::vector<Vec3> out = {
            {0.0f, 0, 2.5f}, {1.0f, 0, 4.0f}, {3.0f, 0, 4.0f}, {5.0f, 0, 6.0f + step + queue}};
        SceneObject& p = addFigure(group, "Passenger" + std::to_string(i), "Passenger",
                                   boarding ? kerb : seat, false);
        auto& walk = p.addComponent<PathFollower>();
        walk.waypoints = boarding ? in : out;
        walk.setEnabled(false);
    }
}

}  // namespace bd
