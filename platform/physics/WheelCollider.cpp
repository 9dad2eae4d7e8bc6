#include "platform/physics/WheelCollider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

Body* WheelCollider::attachedBody() const {
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        if (Body* body = o->getComponent<Body>()) return body;
    }
    return nullptr;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    hit = WheelHit{};
    const SceneObject& o = object();
    if (!o.activeInHierarchy()) return false;

    const PhysicsWorld& world = engine().service<PhysicsWorld>();
    const Body* own = attachedBody();
    const Vec3 down = o.rotation().rotate({0, -1, 0});
    Vec3 origin = o.position();
    float reach = std::abs(radius) + std::abs(suspensionDistance);

    // The world's ray cast has no ignore list: when the nearest hit is part of the wheel's
    // own vehicle, cast again from just past it. The ray then starts inside that collider,
    // which ray casts never see, so each collider can stop the ray at most once.
    constexpr float kStepPast = 1e-4f;
    for (std::size_t tries = 0; tries <= world.colliderCount(); ++tries) {
        RaycastHit ray;
        if (!world.raycast(origin, down, reach, kAllLayers, ray)) return false;
        if (!own || ray.collider->attachedBody() != own) {
            hit = {ray.point, ray.normal, ray.collider};
            return true;
        }
        origin = ray.point + down * kStepPast;
        reach -= ray.distance + kStepPast;
        if (reach < 0) return false;
    }
    return false;
}

void WheelCollider::onAttached() {
    // The world must exist before the first query, as it does for every other collider.
    engine().service<PhysicsWorld>();
}

}  // namespace bd
