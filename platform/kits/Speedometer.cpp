#include "platform/kits/Speedometer.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/ui/Text.h"

namespace bd {

void Speedometer::onUpdate() {
    const VehicleController* vehicle = engine().service<VehicleKit>().activePlayerVehicle();
    const float kmh = vehicle ? vehicle->currentSpeed() : 0.0f;
    // A label that already shows the text reports no change, so this costs nothing at a
    // steady speed.
    if (label) label->setText(std::to_string(std::lround(kmh)));
    if (gear) gear->setText(vehicle && vehicle->inReverse() ? "R" : "");
}

}  // namespace bd
