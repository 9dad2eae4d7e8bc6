#include "platform/kits/ChaseCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"

namespace bd {

void ChaseCamera::onLateUpdate() {
    const VehicleController* vehicle = engine().service<VehicleKit>().activePlayerVehicle();
    if (!vehicle) return;
    const SceneObject& target = vehicle->object();
    const Quat heading = Quat::euler(0, target.rotation().yaw(), 0);
    object().setPosition(target.position() + heading.rotate(offset()));
    object().setRotation(heading);
}

const TypeInfo& ChaseCamera::typeInfo() const {
    static const TypeInfo info = TypeBuilder<ChaseCamera>("ChaseCamera")
                                     .field("distance", &ChaseCamera::distance)
                                     .field("height", &ChaseCamera::height)
                                     .field("roofHeight", &ChaseCamera::roofHeight)
                                     .build();
    return info;
}

}  // namespace bd
