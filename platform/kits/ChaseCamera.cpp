/*
 * Poses its object from the active player vehicle each late update. The speed becomes an eased
 * standstill blend, which offset() turns into a place behind the vehicle; with no active vehicle
 * the last pose stays.
 */
#include "platform/kits/ChaseCamera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"

namespace bd {

void ChaseCamera::onLateUpdate() {
    const VehicleController* vehicle = engine().service<VehicleKit>().activePlayerVehicle();
    if (!vehicle) return;
    const SceneObject& target = vehicle->object();
    // With the default 15 km/h, a speed of 6 gives 1 - 6/15 = 0.6; a threshold of 0 skips the
    // division.
    const float slow = standingBelowKmh > 0
                           ? std::clamp(1 - vehicle->currentSpeed() / standingBelowKmh, 0.0f, 1.0f)
                           : 0.0f;
    const float dt = engine().clock().deltaTime();
    // Capping the step at 1 keeps a long frame from overshooting. This must run before offset(),
    // which reads standing_.
    standing_ = placed_ ? standing_ + (slow - standing_) * std::min(1.0f, kStandingRate * dt) : slow;
    placed_ = true;
    // Yaw alone, so the vehicle's pitch and roll don't tip the camera.
    const Quat heading = Quat::euler(0, target.rotation().yaw(), 0);
    object().setPosition(target.position() + heading.rotate(offset()));
    object().setRotation(heading);
}

const TypeInfo& ChaseCamera::typeInfo() const {
    static const TypeInfo info = TypeBuilder<ChaseCamera>("ChaseCamera")
                                     .field("distance", &ChaseCamera::distance)
                                     .field("height", &ChaseCamera::height)
                                     .field("roofHeight", &ChaseCamera::roofHeight)
                                     .field("standingRise", &ChaseCamera::standingRise)
                                     .field("standingCloser", &ChaseCamera::standingCloser)
                                     .build();
    return info;
}

}  // namespace bd
