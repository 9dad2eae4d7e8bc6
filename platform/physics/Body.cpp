/*
 * Steps an object's pose from requested moves and the body's velocities, joining PhysicsWorld on
 * attach and leaving it on detach.
 */
#include "platform/physics/Body.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

void Body::sleep() {
    velocity = {};
    angularVelocity = {};
    sleeping_ = true;
}

void Body::onAttached() {
    engine().service<PhysicsWorld>().add(*this);
}

void Body::onDetached() {
    if (world_) world_->remove(*this);
}

void Body::integrate(float dt) {
    SceneObject& o = object();
    // Comes before the kinematic and sleep checks, so such bodies still move; the exchange empties
    // the request, so it applies once.
    if (pendingPosition_) o.setPosition(*std::exchange(pendingPosition_, std::nullopt));
    if (pendingRotation_) o.setRotation(*std::exchange(pendingRotation_, std::nullopt));
    if (isKinematic) return;
    if (sleeping_) {
        if (velocity == Vec3{} && angularVelocity == Vec3{}) return;
        sleeping_ = false;
    }
    // Dividing keeps strong damping from reversing the motion: damping 2 over 0.5 s halves the
    // velocity.
    velocity = velocity * (1.0f / (1.0f + std::max(linearDamping, 0.0f) * dt));
    if (velocity != Vec3{}) o.setPosition(o.position() + velocity * dt);
    const float degreesPerSecond = angularVelocity.length();
    if (degreesPerSecond > 0) {
        o.setRotation(Quat::axisAngle(angularVelocity, degreesPerSecond * dt) * o.rotation());
    }
}

}  // namespace bd
