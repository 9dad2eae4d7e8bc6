/*
 * Carries the steering sensitivity and the traffic switch between the preference store, the
 * vehicle and traffic kits and the widgets. The kits hold the values in force: the slider and the
 * caption are filled from them, and a change goes to its kit first and is then read back for the
 * store.
 */
#include "content/DrivingOptions.h"

#include <cmath>

#include "Scripts/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/kits/TrafficKit.h"
#include "platform/kits/VehicleKit.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bd {

void DrivingOptions::onStart() {
    PreferenceStore& store = prefs(engine());
    VehicleKit& vehicles = engine().service<VehicleKit>();
    // Without a stored key the kit keeps the value it already has. This must come before the
    // slider is filled below, or the slider would show the sensitivity from before the stored one.
    if (store.hasKey(keys::SteeringFeel)) vehicles.setSteeringSensitivity(store.getFloat(keys::SteeringFeel));
    if (store.hasKey(keys::Traffic))
        engine().service<TrafficKit>().setEnabled(store.getInt(keys::Traffic) != 0);
    if (steering) {
        steering->minValue = 0.1f;
        steering->maxValue = 1;
        steering->setValueWithoutNotify(vehicles.steeringSensitivity());
        steering->addOnValueChanged([this](float value) {
            // A NaN or infinite value is dropped before it reaches the kit or the store.
            if (!std::isfinite(value)) return;
            engine().service<VehicleKit>().setSteeringSensitivity(value);
            prefs(engine()).setFloat(keys::SteeringFeel, engine().service<VehicleKit>().steeringSensitivity());
        });
    }
    showTraffic();
}

void DrivingOptions::ToggleTraffic() {
    TrafficKit& kit = engine().service<TrafficKit>();
    kit.setEnabled(!kit.enabled());
    // Stored as 1 or 0; onStart takes any other number than 0 as on.
    prefs(engine()).setInt(keys::Traffic, kit.enabled() ? 1 : 0);
    showTraffic();
}

void DrivingOptions::showTraffic() {
    if (trafficText) trafficText->setText(engine().service<TrafficKit>().enabled() ? "Traffic: on" : "Traffic: off");
}

const TypeInfo& DrivingOptions::typeInfo() const {
    static const TypeInfo info = TypeBuilder<DrivingOptions>("DrivingOptions")
                                     .op("ToggleTraffic", &DrivingOptions::ToggleTraffic)
                                     .field("steering", &DrivingOptions::steering)
                                     .field("traffic", &DrivingOptions::traffic)
                                     .field("trafficText", &DrivingOptions::trafficText)
                                     .build();
    return info;
}

}  // namespace bd
