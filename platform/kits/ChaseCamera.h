#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

// The vehicle kit's chase camera: keeps its object behind and above the active player
// vehicle, looking the way it drives.
class ChaseCamera : public Behaviour {
  public:
    float distance = 10;
    float height = 3;

    void onLateUpdate() override;
    const TypeInfo& typeInfo() const override;
};

}  // namespace bd
