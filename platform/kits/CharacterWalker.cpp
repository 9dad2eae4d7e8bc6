#include "platform/kits/CharacterWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Body.h"

namespace bd {

namespace {
constexpr float kCameraPitchDegrees = 12;
}  // namespace

void CharacterWalker::walkTo(Vec3 worldPosition) {
    destination_ = Vec3{worldPosition.x, object().position().y, worldPosition.z};
}

void CharacterWalker::onUpdate() {
    const float dt = engine().clock().deltaTime();
    if (dt <= 0) return;
    if (destination_) {
        walkToDestination(dt);
    } else if (playerControlled) {
        walkUnderControl(dt);
    }
}

void CharacterWalker::walkToDestination(float dt) {
    const Vec3 here = object().position();
    const Vec3 way = *destination_ - here;
    const float distance = way.length();
    if (distance < 0.01f) {
        destination_.reset();
        return;
    }
    const Vec3 heading = way * (1.0f / distance);
    object().setRotation(Quat::euler(0, std::atan2(heading.x, heading.z) * kDegreesPerRadian, 0));
    stepTo(here + heading * std::min(distance, walkSpeed * dt));
}

void CharacterWalker::walkUnderControl(float dt) {
    const DriveControls& controls = engine().input().drive();
    const float turn = std::clamp(controls.steer, -1.0f, 1.0f);
    const float pace =
        std::clamp(controls.throttle, 0.0f, 1.0f) - std::clamp(controls.brake, 0.0f, 1.0f);
    if (turn == 0 && pace == 0) return;
    const float yaw = object().rotation().yaw() + turn * turnDegreesPerSecond * dt;
    const Quat facing = Quat::euler(0, yaw, 0);
    object().setRotation(facing);
    if (pace != 0)
        stepTo(object().position() + facing.rotate({0, 0, 1}) * (pace * playerSpeed * dt));
}

void CharacterWalker::stepTo(Vec3 next) {
    if (Body* body = object().getComponent<Body>()) {
        body->movePosition(next);
    } else {
        object().setPosition(next);
    }
}

void CharacterWalker::onLateUpdate() {
    if (!followCamera) return;
    const Quat heading = Quat::euler(0, object().rotation().yaw(), 0);
    followCamera->setPosition(object().position() +
                              heading.rotate({0, cameraHeight, -cameraDistance}));
    followCamera->setRotation(heading * Quat::euler(kCameraPitchDegrees, 0, 0));
}

const TypeInfo& CharacterWalker::typeInfo() const {
    static const TypeInfo info =
        TypeBuilder<CharacterWalker>("CharacterWalker")
            .field("walkSpeed", &CharacterWalker::walkSpeed)
            .field("playerControlled", &CharacterWalker::playerControlled)
            .field("playerSpeed", &CharacterWalker::playerSpeed)
            .field("turnDegreesPerSecond", &CharacterWalker::turnDegreesPerSecond)
            .build();
    return info;
}

}  // namespace bd
