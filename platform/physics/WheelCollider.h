#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class Body;
class Collider;

// Where a wheel touches the ground.
struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Collider* collider = nullptr;
};

// A wheel that asks the world what lies under it: a ray from the wheel's centre along its
// object's down axis, as far as the tyre plus the suspension can reach. It is no shape of
// its own, so it takes part in neither triggers nor ray casts.
class WheelCollider final : public Component {
  public:
    WheelCollider() = default;
    WheelCollider(float wheelRadius, float travel)
        : radius(wheelRadius), suspensionDistance(travel) {}

    // Metres; negative values count by their magnitude.
    float radius = 0.5f;
    float suspensionDistance = 0.3f;

    // The nearest solid collider within reach, skipping triggers and the colliders of the
    // wheel's own body. False, with `hit` cleared, when there is none or the wheel's object
    // is inactive.
    bool getGroundHit(WheelHit& hit) const;

    // The body on this object or on its nearest ancestor that has one.
    Body* attachedBody() const;

  protected:
    void onAttached() override;
};

}  // namespace bd
