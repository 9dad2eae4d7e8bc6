#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/TriggerDelivery.h"

namespace bd {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    engine_.setPhysicsStep(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally go before the engine's services; any still here must not call back.
    for (Collider* c : colliders_) c->world_ = nullptr;
    for (Body* b : bodies_) b->world_ = nullptr;
    engine_.setPhysicsStep(nullptr);
}

// Registration keeps an unordered list (removal swaps the last entry in) and gives every
// collider an id that only grows; the ids, not the list, order the events.
void PhysicsWorld::add(Collider& collider) {
    collider.world_ = this;
    collider.id_ = nextId_++;
    collider.slot_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsWorld::remove(Collider& collider) {
    forgetPairsOf(collider);
    Collider* last = colliders_.back();
    colliders_[collider.slot_] = last;
    last->slot_ = collider.slot_;
    colliders_.pop_back();
    collider.world_ = nullptr;
}

void PhysicsWorld::forgetPairsOf(const Collider& collider) {
    std::erase_if(pairs_, [&](const Pair& p) { return p.low == &collider || p.high == &collider; });
}

void PhysicsWorld::add(Body& body) {
    body.world_ = this;
    body.slot_ = bodies_.size();
    bodies_.push_back(&body);
}

void PhysicsWorld::remove(Body& body) {
    Body* last = bodies_.back();
    bodies_[body.slot_] = last;
    last->slot_ = body.slot_;
    bodies_.pop_back();
    body.world_ = nullptr;
}

void PhysicsWorld::step(Ticks gameStep) {
    // Every body moves before any pair is tested, and no behaviour hears of a pair before
    // every pair is known: a hook that moves or switches off an object cannot change what
    // this step found.
    moveBodies(static_cast<float>(ticksToSeconds(gameStep)));
    gatherCandidates();
    findOverlaps();
    collectEvents();
    deliverEvents();
}

void PhysicsWorld::moveBodies(float dt) {
    for (Body* b : bodies_) {
        if (b->object().activeInHierarchy()) b->integrate(dt);
    }
}

void PhysicsWorld::gatherCandidates() {
    candidates_.clear();
    for (Collider* c : colliders_) {
        if (!c->participates()) continue;
        WorldShape shape = c->worldShape();
        const Aabb bounds = boundsOf(shape);
        if (!shapeUsable(*c, bounds)) continue;
        candidates_.push_back({bounds, shape, c, c->attachedBody()});
    }
}

bool PhysicsWorld::shapeUsable(Collider& collider, const Aabb& bounds) const {
    if (isFinite(bounds)) return true;
    if (!collider.warnedPose_) {
        collider.warnedPose_ = true;
        engine_.log().warning("Collider on " + collider.object().path() +
                              " has a position or size that is not a finite number; it is "
                              "left out of physics");
    }
    return false;
}

namespace {

float along(Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The axis along which the colliders' centres spread widest: a route laid out along z
// would make a sweep along x look at nearly every pair.
int widestAxis(const std::vector<PhysicsWorld::Candidate>& candidates) {
    if (candidates.empty()) return 0;
    Vec3 lo = (candidates[0].bounds.min + candidates[0].bounds.max) * 0.5f, hi = lo;
    for (const auto& c : candidates) {
        const Vec3 mid = (c.bounds.min + c.bounds.max) * 0.5f;
        lo = {std::min(lo.x, mid.x), std::min(lo.y, mid.y), std::min(lo.z, mid.z)};
        hi = {std::max(hi.x, mid.x), std::max(hi.y, mid.y), std::max(hi.z, mid.z)};
    }
    const Vec3 spread = hi - lo;
    if (spread.x >= spread.y && spread.x >= spread.z) return 0;
    return spread.y >= spread.z ? 1 : 2;
}

}  // namespace

// Sort and sweep along the widest axis: only candidates whose extents meet along it are
// looked at more closely, so a step costs about the number of colliders, not its square.
void PhysicsWorld::findOverlaps() {
    const int axis = widestAxis(candidates_);
    std::sort(candidates_.begin(), candidates_.end(),
              [axis](const Candidate& a, const Candidate& b) {
                  const float am = along(a.bounds.min, axis), bm = along(b.bounds.min, axis);
                  if (am != bm) return am < bm;
                  return a.collider->id_ < b.collider->id_;
              });
    overlaps_.clear();
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& a = candidates_[i];
        for (std::size_t j = i + 1; j < candidates_.size(); ++j) {
            const Candidate& b = candidates_[j];
            if (along(b.bounds.min, axis) > along(a.bounds.max, axis)) break;
            const bool anyTrigger = a.collider->isTrigger || b.collider->isTrigger;
            const bool anyBody = a.body || b.body;
            // Colliders of one body never meet each other.
            if (!anyTrigger || !anyBody || a.body == b.body) continue;
            if (!a.bounds.overlaps(b.bounds) || !overlaps(a.shape, b.shape)) continue;
            const bool aFirst = a.collider->id_ < b.collider->id_;
            const Candidate& low = aFirst ? a : b;
            const Candidate& high = aFirst ? b : a;
            overlaps_.push_back(
                {low.collider->id_, high.collider->id_, low.collider, high.collider});
        }
    }
    std::sort(overlaps_.begin(), overlaps_.end());
}

// Every pair that ended gets an exit and every pair that began an enter; delivery drops
// the exits of pairs that ended because a collider went inactive, was switched off or is
// being destroyed. Exits come before enters, so an object that moves from one volume
// straight into the next hears it leave the first before it enters the second.
void PhysicsWorld::collectEvents() {
    events_.clear();
    changed_.clear();
    std::set_difference(pairs_.begin(), pairs_.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(changed_));
    for (const Pair& gone : changed_) {
        events_.push_back({false, gone.low->handleAs<Collider>(), gone.high->handleAs<Collider>()});
    }
    changed_.clear();
    std::set_difference(overlaps_.begin(), overlaps_.end(), pairs_.begin(), pairs_.end(),
                        std::back_inserter(changed_));
    for (const Pair& begun : changed_) {
        events_.push_back(
            {true, begun.low->handleAs<Collider>(), begun.high->handleAs<Collider>()});
    }
    pairs_.swap(overlaps_);
}

void PhysicsWorld::deliverEvents() {
    // Only the step writes the event list, and no hook can start a step: walking it while
    // hooks run is safe. The colliders are reached through handles all the same.
    for (const Event& e : events_) {
        // A pair with a collider that no longer takes part ends silently. That covers what
        // happened before the step and what earlier hooks of this step did, so that a
        // marker switched off by its first enter does not fire again for a second collider
        // of the same body. Once begun, an event reaches both sides.
        Collider* low = e.low.get();
        Collider* high = e.high.get();
        if (!low || !high || !low->participates() || !high->participates()) continue;
        const auto send = e.enter ? deliverTriggerEnter : deliverTriggerExit;
        send(*low, *high);
        low = e.low.get();
        high = e.high.get();
        if (low && high) send(*high, *low);
    }
    events_.clear();
}

bool PhysicsWorld::layerUsable(Collider& collider) const {
    if (collider.layer >= 0 && collider.layer < kLayerCount) return true;
    if (!collider.warnedLayer_) {
        collider.warnedLayer_ = true;
        engine_.log().warning("Collider on " + collider.object().path() + " has layer " +
                              std::to_string(collider.layer) +
                              ", outside 0 to 31; ray casts do not see it");
    }
    return false;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& out) const {
    out = RaycastHit{};
    const float length = direction.length();
    if (!(length > 0) || !std::isfinite(length) || !(maxDistance >= 0)) return false;
    const Vec3 dir = direction * (1.0f / length);
    const Collider* bestCollider = nullptr;
    RayContact best{std::numeric_limits<float>::infinity(), {}};
    for (Collider* c : colliders_) {
        if (c->isTrigger || !c->participates() || !layerUsable(*c)) continue;
        if ((layerMask & (LayerMask{1} << c->layer)) == 0) continue;
        const WorldShape shape = c->worldShape();
        if (!shapeUsable(*c, boundsOf(shape))) continue;
        const auto contact = intersectRay(shape, origin, dir, maxDistance);
        if (!contact) continue;
        // Equal distances go to the earlier collider, so the answer never depends on the
        // order of the registration list.
        if (contact->distance < best.distance ||
            (contact->distance == best.distance && c->id_ < bestCollider->id_)) {
            best = *contact;
            bestCollider = c;
            out.collider = c;
        }
    }
    if (!bestCollider) return false;
    out.distance = best.distance;
    out.normal = best.normal;
    out.point = origin + dir * best.distance;
    return true;
}

}  // namespace bd
