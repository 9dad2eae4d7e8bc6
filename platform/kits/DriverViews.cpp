#include "platform/kits/DriverViews.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/ChaseCamera.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

void DriverViews::ToggleView() {
    view_ = view_ == View::Chase ? View::Cab : View::Chase;
    look_ = 0;
}

void DriverViews::LookLeft() {
    look_ = look_ == -1 ? 0 : -1;
}

void DriverViews::LookRight() {
    look_ = look_ == 1 ? 0 : 1;
}

void DriverViews::onLateUpdate() {
    const Input& input = engine().input();
    if (input.actionPressed(DriveAction::ToggleView)) ToggleView();
    if (input.actionPressed(DriveAction::LookLeft)) LookLeft();
    if (input.actionPressed(DriveAction::LookRight)) LookRight();
    if (!camera) return;
    const VehicleController* vehicle = engine().service<VehicleKit>().activePlayerVehicle();
    if (!vehicle) return;
    const SceneObject& bus = vehicle->object();
    const Quat turn = Quat::axisAngle({0, 1, 0}, lookDegrees * static_cast<float>(look_));
    if (view_ == View::Cab) {
        camera->setPosition(bus.position() + bus.rotation().rotate(seat));
        camera->setRotation(bus.rotation() * turn);
        return;
    }
    // Level whatever the bus's pitch: the horizon stays where it is in the picture.
    placeChase(bus.position(), Quat::euler(0, bus.rotation().yaw(), 0) * turn);
}

// Behind and above the bus along its heading. On a hillside the ground behind can stand
// higher than the lens: the camera rises to keep above it, and a solid between it and the
// bus (a hill, a rock, a building) it first tries to look over, by rising a few metres,
// before it comes in to just short of it. Raised, it tips down to look where it would have
// looked, never more steeply than the horizon allows.
void DriverViews::placeChase(Vec3 bus, const Quat& heading) {
    const ChaseCamera* chase = object().getComponent<ChaseCamera>();
    const Vec3 rig = chase ? chase->offset() : Vec3{};
    const Vec3 above = bus + Vec3{0, rig.y + chaseLens.y, 0};
    const Vec3 wanted = bus + heading.rotate(rig + chaseLens);
    float rise = 0;
    if (const std::optional<float> ground = groundUnder(wanted))
        rise = std::max(0.0f, *ground + chaseAboveGround - wanted.y);
    const Vec3 level = wanted + Vec3{0, rise, 0};
    Vec3 at = clearOfSolids(above, level);
    if (rise == 0 && at == wanted) {
        // Where it wants to be: the lens's own tilt (what the rest works out, for less).
        camera->setPosition(at);
        camera->setRotation(heading * Quat::axisAngle({1, 0, 0}, chaseTiltDegrees));
        return;
    }
    for (const float more : {2.0f, 4.0f, 6.0f}) {
        if (Vec3::distance(at, level) < 1e-3f) break;
        const Vec3 higher = level + Vec3{0, more, 0};
        if (Vec3::distance(clearOfSolids(above, higher), higher) < 1e-3f) {
            at = higher;
            break;
        }
    }
    // Where the middle of the view from the lens meets level ground ahead of the bus, looked
    // at from wherever the camera ended up.
    float tilt = chaseTiltDegrees;
    if (tilt >= 1) {
        const Vec3 flatAhead = heading.rotate({0, 0, 1});
        const float ahead = (rig.y + chaseLens.y) / std::tan(tilt / kDegreesPerRadian) +
                            rig.z + chaseLens.z;
        const Vec3 to = bus + Vec3{flatAhead.x, 0, flatAhead.z} * ahead - at;
        const float down = std::atan2(-to.y, std::hypot(to.x, to.z)) * kDegreesPerRadian;
        tilt = std::clamp(down, tilt - 10, std::max(tilt, chaseSteepestDegrees));
    }
    camera->setPosition(at);
    camera->setRotation(heading * Quat::axisAngle({1, 0, 0}, tilt));
}

std::optional<float> DriverViews::groundUnder(Vec3 p) const {
    std::optional<float> best;
    for (const VehicleGround* ground : engine().service<VehicleKit>().grounds()) {
        const std::optional<float> h = ground->heightAt(p.x, p.z);
        if (h && std::isfinite(*h) && (!best || *h > *best)) best = h;
    }
    return best;
}

Vec3 DriverViews::clearOfSolids(Vec3 above, Vec3 wanted) const {
    const Vec3 back = wanted - above;
    const float reach = back.length();
    const PhysicsWorld* world = engine().findService<PhysicsWorld>();
    RaycastHit hit;
    if (!world || !(reach > 0) || !world->raycastFixed(above, back, reach, kAllLayers, hit))
        return wanted;
    return above + back * (std::max(hit.distance - kClearance, 0.0f) / reach);
}

const TypeInfo& DriverViews::typeInfo() const {
    static const TypeInfo info = TypeBuilder<DriverViews>("DriverViews")
                                     .field("lookDegrees", &DriverViews::lookDegrees)
                                     .op("ToggleView", &DriverViews::ToggleView)
                                     .op("LookLeft", &DriverViews::LookLeft)
                                     .op("LookRight", &DriverViews::LookRight)
                                     .build();
    return info;
}

}  // namespace bd
