/*
 * Gives Collider its oriented box; placedShape() compares localShape() to decide when worldShape()
 * must run again.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/SceneObject.h"

namespace bd {

WorldShape BoxCollider::worldShape() const {
    const SceneObject& o = object();
    return makeWorldBox(o.position(), o.rotation(), center, size);
}

Collider::LocalShape BoxCollider::localShape() const {
    return {center, size};
}

}  // namespace bd
