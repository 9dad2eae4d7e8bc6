#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

class Button;
class Slider;
class Text;

// The settings panel's driving options, which the game keeps beside its own settings: how
// quickly the wheels answer the steering (`steering`, the vehicle kit's sensitivity from
// gentle to quick) and whether the roads have traffic (`traffic`, a button whose `trafficText`
// says which). A change is in force and stored at once; the menu's start puts the stored
// ones in force. On the menu's canvas, so it starts with the menu and not with the panel.
class DrivingOptions : public Behaviour {
  public:
    Slider* steering = nullptr;
    Button* traffic = nullptr;
    Text* trafficText = nullptr;

    void onStart() override;
    void ToggleTraffic();
    const TypeInfo& typeInfo() const override;

  private:
    void showTraffic();
};

}  // namespace bd
