/*
 * Keeps the enabled vehicles in activation order, so the newest live player vehicle is found from
 * the back.
 */
#include "platform/kits/VehicleKit.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/VehicleController.h"

namespace bd {

// An infinity is ignored too, not clamped; 0.05 becomes 0.1.
void VehicleKit::setSteeringSensitivity(float value) {
    // Not a number leaves the setting as it was.
    if (std::isfinite(value)) steeringSensitivity_ = std::clamp(value, 0.1f, 1.0f);
}

VehicleController* VehicleKit::activePlayerVehicle() const {
    for (auto it = active_.rbegin(); it != active_.rend(); ++it) {
        VehicleController* v = it->get();
        if (v && v->isPlayerVehicle) return v;
    }
    return nullptr;
}

void VehicleKit::vehicleEnabled(VehicleController& vehicle) {
    // Dropping any earlier entry first avoids duplicates: A, B, then A again leaves B, A.
    vehicleDisabled(vehicle);
    active_.push_back(vehicle.handleAs<VehicleController>());
}

void VehicleKit::vehicleDisabled(VehicleController& vehicle) {
    // Handles that have gone empty are cleared out here too.
    std::erase_if(active_,
                  [&](const Handle<VehicleController>& h) { return !h || h.get() == &vehicle; });
}

}  // namespace bd
