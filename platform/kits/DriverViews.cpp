#include "platform/kits/DriverViews.h"

#include <algorithm>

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
    const ChaseCamera* chase = object().getComponent<ChaseCamera>();
    const float distance = chase ? chase->distance : 0, height = chase ? chase->height : 0;
    const Quat heading = Quat::euler(0, bus.rotation().yaw(), 0) * turn;
    const Vec3 lens = Vec3{0, height, 0} + chaseLens;
    camera->setPosition(clearOfSolids(
        bus.position() + lens, bus.position() + lens + heading.rotate({0, 0, -distance})));
    camera->setRotation(heading * Quat::axisAngle({1, 0, 0}, chaseTiltDegrees));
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
