#include "platform/kits/CharacterWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"

namespace bd {

void CharacterWalker::walkTo(Vec3 worldPosition) {
    destination_ = Vec3{worldPosition.x, object().position().y, worldPosition.z};
}

void CharacterWalker::onUpdate() {
    if (!destination_) return;
    const float dt = engine().clock().deltaTime();
    if (dt <= 0) return;
    const Vec3 here = object().position();
    const Vec3 way = *destination_ - here;
    const float distance = way.length();
    if (distance < 0.01f) {
        destination_.reset();
        return;
    }
    const Vec3 heading = way * (1.0f / distance);
    const Vec3 next = here + heading * std::min(distance, walkSpeed * dt);
    object().setRotation(Quat::euler(0, std::atan2(heading.x, heading.z) * 57.2957795f, 0));
    if (Body* body = object().getComponent<Body>()) {
        body->movePosition(next);
    } else {
        object().setPosition(next);
    }
}

}  // namespace bd
