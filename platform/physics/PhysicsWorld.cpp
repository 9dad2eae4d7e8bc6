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
    ++version_;
}

void PhysicsWorld::remove(Collider& collider) {
    forgetPairsOf(collider);
    Collider* last = colliders_.back();
    colliders_[collider.slot_] = last;
    last->slot_ = collider.slot_;
    colliders_.pop_back();
    collider.world_ = nullptr;
    ++version_;
}

void PhysicsWorld::forgetPairsOf(const Collider& collider) {
    std::erase_if(pairs_, [&](const Pair& p) { return p.low == &collider || p.high == &collider; });
}

void PhysicsWorld::add(Body& body) {
    body.world_ = this;
    body.slot_ = bodies_.size();
    bodies_.push_back(&body);
    ++version_;
}

void PhysicsWorld::remove(Body& body) {
    Body* last = bodies_.back();
    bodies_[body.slot_] = last;
    last->slot_ = body.slot_;
    bodies_.pop_back();
    body.world_ = nullptr;
    ++version_;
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

// What takes part changes when objects are switched on and off, marked for destruction, or
// when colliders and bodies come and go; between such changes the list stands.
void PhysicsWorld::refreshParticipants() const {
    const std::uint64_t structure = engine_.structureVersion();
    if (structure == seenStructure_ && version_ == seenVersion_) return;
    seenStructure_ = structure;
    seenVersion_ = version_;
    participants_.clear();
    for (Collider* c : colliders_) {
        if (c->participates()) participants_.push_back({c, c->attachedBody()});
    }
}

void PhysicsWorld::gatherCandidates() {
    refreshParticipants();
    // Ray casts refresh the list too; the sorted lists must follow whichever did.
    if (seenStructure_ != sortedStructure_ || seenVersion_ != sortedVersion_) fixedDirty_ = true;
    movers_.clear();
    std::size_t fixed = 0;
    for (const Participant& p : participants_) {
        const Aabb& bounds = p.collider->placedBounds();
        if (p.body) {
            if (shapeUsable(*p.collider, bounds))
                movers_.push_back({bounds, &p.collider->placedShape(), p.collider, p.body});
            continue;
        }
        // A fixed collider that moved, resized or turned trigger or solid sorts them again.
        if (fixed >= fixedBoundsSeen_.size()) {
            fixedBoundsSeen_.push_back(bounds);
            fixedTriggerSeen_.push_back(p.collider->isTrigger);
            fixedDirty_ = true;
        } else if (!(fixedBoundsSeen_[fixed] == bounds) ||
                   fixedTriggerSeen_[fixed] != p.collider->isTrigger) {
            fixedBoundsSeen_[fixed] = bounds;
            fixedTriggerSeen_[fixed] = p.collider->isTrigger;
            fixedDirty_ = true;
        }
        ++fixed;
    }
    fixedBoundsSeen_.resize(fixed);
    fixedTriggerSeen_.resize(fixed);
    if (fixedDirty_) sortFixed();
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
// would make a sweep along x look at nearly every collider.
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

void PhysicsWorld::sortFixed() {
    fixedDirty_ = false;
    sortedStructure_ = seenStructure_;
    sortedVersion_ = seenVersion_;
    fixedAll_.clear();
    fixedTriggers_.clear();
    for (const Participant& p : participants_) {
        if (p.body || !shapeUsable(*p.collider, p.collider->placedBounds())) continue;
        fixedAll_.push_back({p.collider->placedBounds(), &p.collider->placedShape(), p.collider,
                             nullptr});
    }
    axis_ = widestAxis(fixedAll_);
    const int axis = axis_;
    std::sort(fixedAll_.begin(), fixedAll_.end(), [axis](const Candidate& a, const Candidate& b) {
        return along(a.bounds.min, axis) < along(b.bounds.min, axis);
    });
    fixedAllReach_ = fixedTriggerReach_ = 0;
    for (const Candidate& c : fixedAll_) {
        const float reach = along(c.bounds.max, axis) - along(c.bounds.min, axis);
        fixedAllReach_ = std::max(fixedAllReach_, reach);
        if (!c.collider->isTrigger) continue;
        fixedTriggers_.push_back(c);
        fixedTriggerReach_ = std::max(fixedTriggerReach_, reach);
    }
}

void PhysicsWorld::meet(const Candidate& a, const Candidate& b) {
    // Colliders of one body never meet each other.
    if (!(a.collider->isTrigger || b.collider->isTrigger) || a.body == b.body) return;
    if (!a.bounds.overlaps(b.bounds) || !overlaps(*a.shape, *b.shape)) return;
    const bool aFirst = a.collider->id_ < b.collider->id_;
    const Candidate& low = aFirst ? a : b;
    const Candidate& high = aFirst ? b : a;
    overlaps_.push_back({low.collider->id_, high.collider->id_, low.collider, high.collider});
}

// The fixed colliders sorted by where they begin along the axis: those that can reach the
// mover begin no earlier than the longest extent before it, and no later than its end.
void PhysicsWorld::meetFixed(const Candidate& mover, const std::vector<Candidate>& fixed) {
    if (fixed.empty()) return;
    const float reach = &fixed == &fixedAll_ ? fixedAllReach_ : fixedTriggerReach_;
    const float from = along(mover.bounds.min, axis_) - reach;
    const float to = along(mover.bounds.max, axis_);
    auto it = std::lower_bound(fixed.begin(), fixed.end(), from,
                               [this](const Candidate& c, float v) {
                                   return along(c.bounds.min, axis_) < v;
                               });
    for (; it != fixed.end() && along(it->bounds.min, axis_) <= to; ++it) meet(mover, *it);
}

// Only pairs with a body on one side and a trigger on one side can fire: moving colliders
// meet the fixed ones through the sorted lists, and each other directly (there are few).
// The pairs come out ordered by their ids whatever the order they were found in.
void PhysicsWorld::findOverlaps() {
    overlaps_.clear();
    for (const Candidate& m : movers_)
        meetFixed(m, m.collider->isTrigger ? fixedAll_ : fixedTriggers_);
    for (std::size_t i = 0; i < movers_.size(); ++i) {
        for (std::size_t j = i + 1; j < movers_.size(); ++j) meet(movers_[i], movers_[j]);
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

bool PhysicsWorld::sortedFresh() const {
    return !fixedDirty_ && sortedStructure_ == seenStructure_ && sortedVersion_ == seenVersion_;
}

// Between steps the sorted fixed list stands for the fixed colliders as of the last step,
// which is where they still are unless something moved one; moving colliders are few and
// are all visited.
template <class F>
void PhysicsWorld::visitNear(float lo, float hi, F visit) const {
    refreshParticipants();
    if (!sortedFresh()) {
        for (const Participant& p : participants_) visit(*p.collider, p.body);
        return;
    }
    auto it = std::lower_bound(fixedAll_.begin(), fixedAll_.end(), lo - fixedAllReach_,
                               [this](const Candidate& c, float v) {
                                   return along(c.bounds.min, axis_) < v;
                               });
    for (; it != fixedAll_.end() && along(it->bounds.min, axis_) <= hi; ++it)
        visit(*it->collider, static_cast<Body*>(nullptr));
    for (const Candidate& m : movers_) visit(*m.collider, m.body);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& out) const {
    out = RaycastHit{};
    const float length = direction.length();
    if (!(length > 0) || !std::isfinite(length) || !(maxDistance >= 0)) return false;
    const Vec3 dir = direction * (1.0f / length);
    const Collider* bestCollider = nullptr;
    RayContact best{std::numeric_limits<float>::infinity(), {}};
    const float a = along(origin, axis_);
    const float b = std::isfinite(maxDistance) ? along(origin + dir * maxDistance, axis_)
                                               : std::copysign(std::numeric_limits<float>::infinity(),
                                                           along(dir, axis_));
    visitNear(std::min(a, b), std::max(a, b), [&](Collider& collider, const Body*) {
        Collider* c = &collider;
        if (c->isTrigger || !layerUsable(*c)) return;
        if ((layerMask & (LayerMask{1} << c->layer)) == 0) return;
        const WorldShape& shape = c->placedShape();
        if (!shapeUsable(*c, c->placedBounds())) return;
        const auto contact = intersectRay(shape, origin, dir, maxDistance);
        if (!contact) return;
        // Equal distances go to the earlier collider, so the answer never depends on the
        // order of the registration list.
        if (contact->distance < best.distance ||
            (contact->distance == best.distance && c->id_ < bestCollider->id_)) {
            best = *contact;
            bestCollider = c;
            out.collider = c;
        }
    });
    if (!bestCollider) return false;
    out.distance = best.distance;
    out.normal = best.normal;
    out.point = origin + dir * best.distance;
    return true;
}

void PhysicsWorld::overlapSolids(const WorldShape& shape, const Body* ignore,
                                 std::vector<Collider*>& out) const {
    const Aabb bounds = boundsOf(shape);
    if (!isFinite(bounds)) return;
    const std::size_t first = out.size();
    visitNear(along(bounds.min, axis_), along(bounds.max, axis_), [&](Collider& c, const Body* body) {
        if (c.isTrigger || (ignore && body == ignore)) return;
        const Aabb& other = c.placedBounds();
        if (!isFinite(other) || !bounds.overlaps(other) || !overlaps(shape, c.placedShape()))
            return;
        out.push_back(&c);
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const Collider* x, const Collider* y) { return x->id_ < y->id_; });
}

}  // namespace bd
