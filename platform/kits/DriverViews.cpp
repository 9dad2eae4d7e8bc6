#include "platform/kits/DriverViews.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"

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
    if (view_ == View::Chase && look_ == 0) {
        if (!placed_) {
            camera->setLocalPosition({});
            camera->setLocalRotation({});
            placed_ = true;
        }
        return;
    }
    const VehicleController* vehicle = engine().service<VehicleKit>().activePlayerVehicle();
    if (!vehicle) return;
    const SceneObject& bus = vehicle->object();
    const Quat turn = Quat::axisAngle({0, 1, 0}, lookDegrees * static_cast<float>(look_));
    if (view_ == View::Cab) {
        camera->setPosition(bus.position() + bus.rotation().rotate(seat));
        camera->setRotation(bus.rotation() * turn);
    } else {
        const Quat heading = Quat::euler(0, bus.rotation().yaw(), 0) * turn;
        camera->setPosition(bus.position() + heading.rotate({0, chaseHeight, -chaseDistance}));
        camera->setRotation(heading);
    }
    placed_ = false;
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
