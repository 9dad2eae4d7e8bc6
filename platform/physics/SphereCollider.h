#pragma once

#include "platform/physics/Collider.h"

namespace bd {

// A sphere around `center`, given in the object's frame.
class SphereCollider final : public Collider {
  public:
    SphereCollider() = default;
    SphereCollider(Vec3 localCenter, float sphereRadius)
        : center(localCenter), radius(sphereRadius) {}

    Vec3 center;
    float radius = 0.5f;

    WorldShape worldShape() const override;

  protected:
    LocalShape localShape() const override;
};

}  // namespace bd
