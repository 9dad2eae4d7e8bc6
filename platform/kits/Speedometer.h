#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

class Text;

// The vehicle kit's speed read-out: shows the active player vehicle's speed in whole
// km/h on a label, and on `gear` (when set) "R" while it is in reverse, nothing otherwise,
// so that a bus backing up is told from one moving ahead.
class Speedometer : public Behaviour {
  public:
    Text* label = nullptr;
    Text* gear = nullptr;

    void onUpdate() override;
};

}  // namespace bd
