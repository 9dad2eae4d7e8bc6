#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

class Text;

// The vehicle kit's speed read-out: shows the active player vehicle's speed in whole
// km/h on a label.
class Speedometer : public Behaviour {
  public:
    Text* label = nullptr;

    void onUpdate() override;
};

}  // namespace bd
