#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace bd {

// The vehicle kit's chase camera: keeps its object behind and above the active player
// vehicle, looking the way it drives.
class ChaseCamera : public Behaviour {
  public:
    float distance = 10;
    float height = 3;
    // What `height` is measured from: this far above the vehicle's base (a bus's roof, so
    // that whatever height the game sets, the camera looks down over the bus at the road
    // just ahead of it). 0: the base itself.
    float roofHeight = 0;

    // Where the object stands relative to the vehicle, in its heading's frame.
    Vec3 offset() const { return {0, roofHeight + height, -distance}; }

    void onLateUpdate() override;
    const TypeInfo& typeInfo() const override;
};

}  // namespace bd
