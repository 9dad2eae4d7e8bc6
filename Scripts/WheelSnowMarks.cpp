/*
 * Each late update finds a ground contact per wheel, moves the wheel's trail object there, turns
 * it along the direction of travel and decides whether it draws. contactOf supplies the point and
 * normal, trackDirection flattens the velocity onto that ground, and lookRotation turns the two
 * into a rotation. The body found in onCreate supplies the velocity.
 */
#include "Scripts/WheelSnowMarks.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/TrailRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"

namespace bd {
namespace {

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The rotation whose forward (+z) is `forward` and whose up (+y) leans towards `up`. Looking
// along no direction keeps no heading: the result is no rotation. An up along the forward
// direction gives way to world up, or to world forward when that is parallel too.
Quat lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f.length() == 0) return Quat{};
    // The operand order gives the right-hand axis: up (0,1,0) with forward (0,0,1) yields (1,0,0).
    // Swapping them would mirror the basis.
    Vec3 r = cross(up, f);
    if (r.length() < 1e-6f) r = cross(Vec3{0, 1, 0}, f);
    if (r.length() < 1e-6f) r = cross(Vec3{0, 0, 1}, f);
    r = r.normalized();
    const Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix; convert it to a quaternion.
    const float trace = r.x + u.y + f.z;
    Quat q;
    // The first case divides by a term that vanishes near a half turn, so the others start from
    // the largest diagonal element. A half turn about y has r.x = -1, u.y = 1, f.z = -1: the trace
    // is -1, the u.y case gives s = 4, and the result is y = 1, w = 0.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q;
}

}  // namespace

void WheelSnowMarks::onCreate() {
    // The search starts at this object and stops at the nearest body. If there is none, rb ends up
    // null and no track is ever drawn.
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        if ((rb = o->getComponent<Body>())) break;
    }
    for (const Wheel& wheel : wheels) {
        if (wheel.trail) wheel.trail->emitting = false;
    }
}

void WheelSnowMarks::onLateUpdate() {
    const Body* body = rb;
    for (const Wheel& wheel : wheels) {
        if (!wheel.trail) continue;
        const Contact contact = contactOf(wheel);
        if (!contact.found) {
            wheel.trail->emitting = false;
            continue;
        }
        SceneObject& track = wheel.trail->object();
        // The trail is placed even while the vehicle is too slow to draw, so drawing resumes at
        // the present contact.
        track.setPosition(contact.point + contact.normal * surfaceOffset);
        track.setRotation(lookRotation(trackDirection(contact.normal), contact.normal));
        wheel.trail->emitting = body && body->velocity.length() >= minSpeedToDraw;
    }
}

WheelSnowMarks::Contact WheelSnowMarks::contactOf(const Wheel& wheel) const {
    if (wheel.collider) {
        WheelHit hit;
        // A wheel collider that reports no ground does not end the search; the ray below is still
        // tried.
        if (wheel.collider->getGroundHit(hit)) return {true, hit.point, hit.normal};
    }
    const SceneObject& origin = wheel.visual     ? *wheel.visual
                                : wheel.collider ? wheel.collider->object()
                                                 : object();
    // With a visual the ray follows that object's own downward axis and leans with it; otherwise
    // it goes straight down in the world.
    const Vec3 down =
        wheel.visual ? wheel.visual->rotation().rotate({0, 1, 0}) * -1.0f : Vec3{0, -1, 0};
    RaycastHit hit;
    if (engine().service<PhysicsWorld>().raycast(origin.position(), down, rayDistance, groundMask,
                                                 hit))
        return {true, hit.point, hit.normal};
    return {};
}

// Along the body's slide over the ground when it moves, else the vehicle's own forward.
Vec3 WheelSnowMarks::trackDirection(Vec3 normal) const {
    const Body* body = rb;
    // The limit is on the squared speed, about 0.03 m/s, which lies under the default
    // minSpeedToDraw.
    if (!body || Vec3::dot(body->velocity, body->velocity) <= 0.001f)
        return object().rotation().rotate({0, 0, 1});
    Vec3 along = body->velocity;
    const float normalSquared = Vec3::dot(normal, normal);
    // Removes the part of the velocity along the normal: (3,-1,0) over flat ground becomes
    // (3,0,0). Dividing by the squared length keeps this right for a normal that is not of unit
    // length.
    if (normalSquared > 0) along = along - normal * (Vec3::dot(along, normal) / normalSquared);
    // Motion straight into or off the ground leaves no direction, and lookRotation answers the
    // zero vector with a default Quat.
    if (along.length() <= 0.00001f) return {};
    return along.normalized();
}

const TypeInfo& WheelSnowMarks::typeInfo() const {
    static const TypeInfo info = TypeBuilder<WheelSnowMarks>("WheelSnowMarks")
                                     .field("surfaceOffset", &WheelSnowMarks::surfaceOffset)
                                     .field("rayDistance", &WheelSnowMarks::rayDistance)
                                     .field("groundMask", &WheelSnowMarks::groundMask)
                                     .field("minSpeedToDraw", &WheelSnowMarks::minSpeedToDraw)
                                     .build();
    return info;
}

}  // namespace bd
