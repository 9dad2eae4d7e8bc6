/*
 * Gives the sphere in world space through its object's pose, and unposed with the radius followed
 * by two zeros.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/SceneObject.h"

namespace bd {

WorldShape SphereCollider::worldShape() const {
    const SceneObject& o = object();
    return makeWorldSphere(o.position(), o.rotation(), center, radius);
}

Collider::LocalShape SphereCollider::localShape() const {
    return {center, {radius, 0, 0}};
}

}  // namespace bd
