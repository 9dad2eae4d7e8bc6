#pragma once

#include "platform/physics/Collider.h"

namespace bd {

// An oriented box: `size` along the object's own axes, `center` in the object's frame.
class BoxCollider final : public Collider {
  public:
    BoxCollider() = default;
    BoxCollider(Vec3 localCenter, Vec3 boxSize) : center(localCenter), size(boxSize) {}

    Vec3 center;
    Vec3 size{1, 1, 1};

    WorldShape worldShape() const override;

  protected:
    LocalShape localShape() const override;
};

}  // namespace bd
