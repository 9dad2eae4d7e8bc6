/*
 * Moves its object towards waypoints[next_] in the parent's frame, advancing the index on arrival
 * until finished() stops it.
 */
#include "platform/kits/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"

namespace bd {

void PathFollower::onEnable() {
    // Without a restart next_ is kept, so enabling again resumes the path.
    if (!restartWhenActivated) return;
    next_ = 0;
    if (!waypoints.empty()) object().setLocalPosition(waypoints.front());
}

void PathFollower::onUpdate() {
    const float dt = engine().clock().deltaTime();
    if (dt <= 0 || finished()) return;
    SceneObject& o = object();
    const Vec3 here = o.localPosition();
    const Vec3 way = waypoints[next_] - here;
    const float distance = way.length();
    // Arrival within 1 cm uses up this update, and keeps the division below away from zero.
    if (distance < 0.01f) {
        ++next_;
        return;
    }
    // Capped at the remaining distance, so a step never passes the waypoint.
    const Vec3 local = here + way * (std::min(distance, speed * dt) / distance);
    o.setLocalRotation(Quat::euler(0, std::atan2(way.x, way.z) * kDegreesPerRadian, 0));
    const SceneObject* parent = o.parent();
    // The body is moved in world space, hence the conversion.
    const Vec3 world = parent ? parent->position() + parent->rotation().rotate(local) : local;
    if (Body* body = o.getComponent<Body>()) {
        body->movePosition(world);
    } else {
        o.setLocalPosition(local);
    }
}

}  // namespace bd
