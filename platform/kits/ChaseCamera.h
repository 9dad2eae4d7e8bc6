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
    // Near a standstill the camera rises this much and comes this much nearer, so that what
    // stands against the vehicle's nose shows over it (a car a bus has run up to); it goes
    // back as the vehicle picks up speed, fully by `standingBelowKmh`. 0: it stays put.
    float standingRise = 0;
    float standingCloser = 0;
    float standingBelowKmh = 15;

    // Where the object stands relative to the vehicle, in its heading's frame.
    Vec3 offset() const {
        return {0, roofHeight + height + standingRise * standing_, -(distance - standingCloser * standing_)};
    }
    // How far into its standstill pose, 0 (at speed) to 1.
    float standing() const { return standing_; }

    void onLateUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    static constexpr float kStandingRate = 1.5f;  // of the way per second, eased
    float standing_ = 0;
    bool placed_ = false;  // the first frame takes the pose at once
};

}  // namespace bd
