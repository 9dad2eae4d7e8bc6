#include "platform/kits/CharacterWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace bd {

namespace {
constexpr float kCameraPitchDegrees = 12;
constexpr float kCameraClearance = 0.3f;
// A step that gets the figure less than this share of the way it meant to go towards its
// point means it stands against something: it stops walking there.
constexpr float kLeastProgress = 0.05f;

bool contains(const std::vector<Collider*>& list, const Collider* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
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
    const float step = std::min(distance, walkSpeed * dt);
    const Vec3 reached = stepTo(here + heading * step);
    // Against something solid it gets as near as it can, then stands.
    if (distance - Vec3::distance(reached, *destination_) < kLeastProgress * step)
        destination_.reset();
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

// The figure's own sphere, or none, at a place.
std::optional<WorldShape> CharacterWalker::shapeAt(Vec3 position) const {
    const auto* sphere = object().getComponent<SphereCollider>();
    if (!sphere || !sphere->enabled()) return std::nullopt;
    return WorldShape{makeWorldSphere(position, object().rotation(), sphere->center, sphere->radius)};
}

// What solid the figure would newly walk into at `next`: the first such collider, or none.
// Solids it already stands in never hold it back, so it can always walk out of them; which
// those are is asked only when something is in the way, and then once a step.
const Collider* CharacterWalker::blockerAt(Vec3 next) {
    const std::optional<WorldShape> shape = shapeAt(next);
    if (!shape) return nullptr;
    PhysicsWorld& world = engine().service<PhysicsWorld>();
    const Body* own = object().getComponent<Body>();
    hits_.clear();
    world.overlapSolids(*shape, own, hits_);
    if (hits_.empty()) return nullptr;
    if (!alreadyKnown_) {
        alreadyKnown_ = true;
        already_.clear();
        if (const std::optional<WorldShape> now = shapeAt(object().position()))
            world.overlapSolids(*now, own, already_);
    }
    for (const Collider* c : hits_) {
        if (!contains(already_, c)) return c;
    }
    return nullptr;
}

// Walks to `next` unless something solid is in the way; then slides along the face it met
// (a box's sides, or the world's axes for other shapes), or stands. Where it got to.
Vec3 CharacterWalker::stepTo(Vec3 next) {
    const Vec3 here = object().position();
    alreadyKnown_ = false;
    Vec3 to = next;
    if (const Collider* blocker = blockerAt(next)) {
        Vec3 sides[2] = {{1, 0, 0}, {0, 0, 1}};
        if (const auto* box = dynamic_cast<const BoxCollider*>(blocker)) {
            const Quat turn = box->object().rotation();
            sides[0] = turn.rotate({1, 0, 0});
            sides[1] = turn.rotate({0, 0, 1});
        }
        const Vec3 motion = next - here;
        Vec3 along[2];
        for (int k = 0; k < 2; ++k) {
            const Vec3 side = Vec3{sides[k].x, 0, sides[k].z}.normalized();
            along[k] = side * Vec3::dot(motion, side);
        }
        if (along[1].length() > along[0].length()) std::swap(along[0], along[1]);
        to = here;
        for (const Vec3& slide : along) {
            if (slide.length() > 1e-5f && !blockerAt(here + slide)) {
                to = here + slide;
                break;
            }
        }
    }
    if (Body* body = object().getComponent<Body>()) {
        body->movePosition(to);
    } else {
        object().setPosition(to);
    }
    return to;
}

void CharacterWalker::onLateUpdate() {
    if (!followCamera) return;
    const Quat heading = Quat::euler(0, object().rotation().yaw(), 0);
    // Kept on the figure's side of anything solid behind it (a bus, a wall), looking past its
    // head rather than from inside the bus.
    const Vec3 above = object().position() + Vec3{0, cameraHeight, 0};
    const Vec3 back = heading.rotate({0, 0, -cameraDistance});
    Vec3 at = above + back;
    RaycastHit hit;
    if (const PhysicsWorld* world = engine().findService<PhysicsWorld>();
        world && world->raycast(above, back, cameraDistance, kAllLayers, hit))
        at = above + back * (std::max(hit.distance - kCameraClearance, 0.0f) / cameraDistance);
    followCamera->setPosition(at);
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
