#include "platform/physics/LooseBody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

namespace {
constexpr float kGravity = 9.81f;
// Steps longer than this are cut into equal pieces: a box landing on a corner needs them.
constexpr float kLongestSubstep = 1.0f / 120;
// Lying still means slower than these for this long.
constexpr float kRestSpeed = 0.08f;
constexpr float kRestSpin = 0.3f;
constexpr float kRestAfter = 0.4f;
// However it jitters, a loose thing lies down this long after it was last pushed.
constexpr float kLongestAwake = 12;
// Landings slower than this do not bounce.
constexpr float kBounceFrom = 1.0f;
constexpr int kContactPasses = 6;
// What stands higher than this above the box's lowest corner is a wall, not ground.
constexpr float kWallAbove = 0.08f;
// Fallen this far below where it was woken, it has left the world: it stops there.
constexpr float kLostBelow = 100;
// Spin lost per second while it touches the ground (rolling resistance of a real shape).
constexpr float kGroundSpinDamping = 4;
// Lost to the air, per second: a light hollow thing does not fly far.
constexpr float kAirDamping = 0.3f;
// Radians per second a push may leave it spinning at most.
constexpr float kMostSpin = 12;

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Quat unitOf(Quat q) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void LooseBody::onAttached() {
    BoxCollider* box = object().getComponent<BoxCollider>();
    if (!box) {
        engine().log().warning("LooseBody on " + object().path() +
                               " has no BoxCollider before it; it stays where it stands");
        return;
    }
    box_ = box->handleAs<BoxCollider>();
    box->loose_ = this;
}

void LooseBody::onDetached() {
    if (BoxCollider* box = box_.get(); box && box->loose_ == this) box->loose_ = nullptr;
    if (world_) world_->remove(*this);
}

Vec3 LooseBody::centreOfMass() const {
    const BoxCollider* box = box_.get();
    const SceneObject& o = object();
    return o.position() + o.rotation().rotate(box ? box->center : Vec3{});
}

// The box's inertia about its own axes, turned into the world: I⁻¹ v = R I_body⁻¹ Rᵀ v.
Vec3 LooseBody::applyInverseInertia(Vec3 v) const {
    const BoxCollider* box = box_.get();
    const Vec3 s = box ? Vec3{std::fabs(box->size.x), std::fabs(box->size.y), std::fabs(box->size.z)}
                       : Vec3{1, 1, 1};
    const float m = std::max(mass, 0.01f);
    const float ix = m / 12 * (s.y * s.y + s.z * s.z);
    const float iy = m / 12 * (s.x * s.x + s.z * s.z);
    const float iz = m / 12 * (s.x * s.x + s.y * s.y);
    const Quat r = object().rotation();
    const Vec3 local = r.inverse().rotate(v);
    return r.rotate({ix > 0 ? local.x / ix : 0, iy > 0 ? local.y / iy : 0, iz > 0 ? local.z / iz : 0});
}

void LooseBody::push(Vec3 impulse, Vec3 point) {
    if (!box_.get() || !finite(impulse) || !finite(point)) return;
    const float m = std::max(mass, 0.01f);
    velocity_ += impulse * (1 / m);
    spin_ += applyInverseInertia(cross(point - centreOfMass(), impulse));
    // A box of its size spins faster than the hollow, bottom-heavy thing it stands for.
    if (spin_.length() > kMostSpin) spin_ = spin_.normalized() * kMostSpin;
    still_ = 0;
    awakeFor_ = 0;
    if (!world_) {
        wokenAt_ = object().position().y;
        engine().service<PhysicsWorld>().wake(*this);
    }
}

Vec3 LooseBody::hitBy(Vec3 pusherVelocity, float pusherMass, Vec3 normal, Vec3 point,
                      float minimumSeparation) {
    const Vec3 n = normal.normalized();
    if (!box_.get() || n == Vec3{} || !finite(pusherVelocity) || !finite(point)) return {};
    const Vec3 r = point - centreOfMass();
    const Vec3 here = velocity_ + cross(spin_, r);
    const Vec3 relative = pusherVelocity - here;
    const float closing = std::max(Vec3::dot(relative, n), minimumSeparation);
    if (!(closing > 0)) return {};
    const float pusherShare = pusherMass > 0 ? 1 / pusherMass : 0;
    auto resistance = [&](Vec3 dir) {
        return 1 / std::max(mass, 0.01f) + Vec3::dot(dir, cross(applyInverseInertia(cross(r, dir)), r)) +
               pusherShare;
    };
    const float j = (1 + bounce) * closing / resistance(n);
    Vec3 impulse = n * j;
    // The pusher's face drags it along as it slides past, as far as friction allows.
    const Vec3 slip = relative - n * Vec3::dot(relative, n);
    const float slipSpeed = slip.length();
    if (slipSpeed > 1e-4f) {
        const Vec3 t = slip * (1 / slipSpeed);
        impulse += t * std::min(friction * j, slipSpeed / resistance(t));
    }
    push(impulse, point);
    return impulse;
}

bool LooseBody::advance(PhysicsWorld& world, float dt) {
    if (!box_.get() || !(dt > 0)) return box_.get() != nullptr;
    const int pieces = std::max(1, static_cast<int>(std::ceil(dt / kLongestSubstep)));
    const float h = dt / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) substep(world, h);
    awakeFor_ += dt;
    const bool resting = grounded_ && velocity_.length() < kRestSpeed && spin_.length() < kRestSpin;
    still_ = resting ? still_ + dt : 0;
    const bool lost = object().position().y < wokenAt_ - kLostBelow ||
                      !finite(object().position());
    if (still_ < kRestAfter && awakeFor_ < kLongestAwake && !lost) return true;
    velocity_ = {};
    spin_ = {};
    return false;
}

// Gravity, then the ground's push at every corner below it (with friction and, on a hard
// landing, a bounce), then the move; walls turn it back.
void LooseBody::substep(PhysicsWorld& world, float h) {
    BoxCollider* box = box_.get();
    SceneObject& o = object();
    velocity_.y -= kGravity * h;
    velocity_ = velocity_ * (1 / (1 + kAirDamping * h));
    if (spin_.length() > kMostSpin) spin_ = spin_.normalized() * kMostSpin;

    const Vec3 centre = centreOfMass();
    const WorldBox shape = makeWorldBox(o.position(), o.rotation(), box->center, box->size);
    std::array<Vec3, 8> corners;
    float lowest = centre.y;
    for (int k = 0; k < 8; ++k) {
        Vec3 c = shape.center;
        for (int a = 0; a < 3; ++a)
            c += shape.axes[a] * (((k >> a) & 1) ? shape.half[a] : -shape.half[a]);
        corners[static_cast<std::size_t>(k)] = c;
        lowest = std::min(lowest, c.y);
    }
    // The ground under its centre (its own box is not seen from inside it). Other loose
    // things are ground too: a cone may land on a bin.
    RaycastHit ground;
    const float reach = centre.y - lowest + 1 + std::max(0.0f, -velocity_.y * h);
    grounded_ = false;
    if (world.raycast(centre, {0, -1, 0}, reach, kAllLayers, ground)) {
        const Vec3 n = ground.normal.y > 0.2f ? ground.normal : Vec3{0, 1, 0};
        std::array<float, 8> depth{};
        std::array<float, 8> pushed{};  // the impulse each corner has given, never negative
        std::array<float, 8> bounceTo{};
        std::array<float, 8> rubbed{};  // the friction impulse each corner has given
        bool any = false;
        for (std::size_t k = 0; k < 8; ++k) {
            depth[k] = Vec3::dot(ground.point - corners[k], n);
            if (depth[k] < -0.01f) continue;
            any = true;
            const Vec3 r = corners[k] - centre;
            const float vn = Vec3::dot(velocity_ + cross(spin_, r), n);
            bounceTo[k] = vn < -kBounceFrom ? -bounce * vn : 0;
        }
        grounded_ = any;
        const float m = std::max(mass, 0.01f);
        for (int pass = 0; any && pass < kContactPasses; ++pass) {
            for (std::size_t k = 0; k < 8; ++k) {
                if (depth[k] < -0.01f) continue;
                const Vec3 r = corners[k] - centre;
                const Vec3 u = velocity_ + cross(spin_, r);
                const float vn = Vec3::dot(u, n);
                const float kn = 1 / m + Vec3::dot(n, cross(applyInverseInertia(cross(r, n)), r));
                const float total = std::max(pushed[k] + (bounceTo[k] - vn) / kn, 0.0f);
                const float j = total - pushed[k];
                pushed[k] = total;
                Vec3 impulse = n * j;
                // Friction against the slide at this corner, up to what its push allows.
                const Vec3 slide = u - n * vn;
                const float slideSpeed = slide.length();
                const float allowed = friction * pushed[k] - rubbed[k];
                if (slideSpeed > 1e-5f && allowed > 0) {
                    const Vec3 t = slide * (-1 / slideSpeed);
                    const float kt =
                        1 / m + Vec3::dot(t, cross(applyInverseInertia(cross(r, t)), r));
                    const float f = std::min(slideSpeed / kt, allowed);
                    rubbed[k] += f;
                    impulse += t * f;
                }
                velocity_ += impulse * (1 / m);
                spin_ += applyInverseInertia(cross(r, impulse));
            }
        }
        if (any) spin_ = spin_ * (1 / (1 + kGroundSpinDamping * h));
        // Out of the ground, whatever the impulses left.
        float deepest = 0;
        for (std::size_t k = 0; k < 8; ++k) deepest = std::max(deepest, depth[k]);
        if (deepest > 0) o.setPosition(o.position() + n * deepest);
    }

    const Vec3 before = o.position();
    const Vec3 com = centreOfMass() + velocity_ * h;
    const float rate = spin_.length();
    if (rate > 0) o.setRotation(unitOf(Quat::axisAngle(spin_, rate * h * kDegreesPerRadian) * o.rotation()));
    o.setPosition(com - o.rotation().rotate(box->center));

    // Walls: a fixed solid standing higher than its lowest corner sends it back the way it
    // came. Vehicles and other loose things are no walls (a vehicle pushes it instead).
    std::vector<Collider*>& near = wallScratch_;
    near.clear();
    const WorldBox moved = makeWorldBox(o.position(), o.rotation(), box->center, box->size);
    world.overlapSolids(moved, nullptr, near);
    for (Collider* c : near) {
        if (c == box || c->looseBody() || c->attachedBody()) continue;
        if (c->placedBounds().max.y <= lowest + kWallAbove) continue;
        const Vec3 n = flatFaceNormal(c->placedShape(), before + o.rotation().rotate(box->center));
        const float into = Vec3::dot(velocity_, n);
        if (n == Vec3{} || into >= 0) continue;
        velocity_ = velocity_ - n * ((1 + bounce) * into);
        o.setPosition({before.x, o.position().y, before.z});
    }
}

}  // namespace bd
