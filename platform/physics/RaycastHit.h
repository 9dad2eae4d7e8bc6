#pragma once

#include "platform/core/Math.h"

namespace bd {

class Collider;

// The nearest solid collider a ray met: where, with which surface normal, how far along.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

}  // namespace bd
