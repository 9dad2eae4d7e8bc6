#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/LooseBody.h"
#include "platform/physics/TriggerDelivery.h"

namespace bd {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    engine_.setPhysicsStep(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally go before the engine's services; any still here must not call back.
    for (Collider* c : colliders_) c->world_ = nullptr;
    for (Body* b : bodies_) b->world_ = nullptr;
    for (LooseBody* l : awakeLoose_) l->world_ = nullptr;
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
    ++bodyEpoch_;
    ++version_;
}

void PhysicsWorld::remove(Body& body) {
    Body* last = bodies_.back();
    bodies_[body.slot_] = last;
    last->slot_ = body.slot_;
    bodies_.pop_back();
    body.world_ = nullptr;
    ++bodyEpoch_;
    ++version_;
}

void PhysicsWorld::wake(LooseBody& loose) {
    if (loose.world_ == this) return;
    loose.world_ = this;
    awakeLoose_.push_back(&loose);
    // Its collider leaves the fixed ones for the moving ones until it rests again.
    ++version_;
}

void PhysicsWorld::remove(LooseBody& loose) {
    if (loose.world_ != this) return;
    std::erase(awakeLoose_, &loose);
    loose.world_ = nullptr;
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
    // The bodies of every level are registered, few of them on active objects: those are
    // listed again only when objects were switched or bodies came or went.
    const std::uint64_t structure = engine_.structureVersion();
    if (structure != activeBodiesStructure_ || version_ != activeBodiesVersion_) {
        activeBodiesStructure_ = structure;
        activeBodiesVersion_ = version_;
        activeBodies_.clear();
        for (Body* b : bodies_) {
            if (b->object().activeInHierarchy()) activeBodies_.push_back(b);
        }
    }
    for (Body* b : activeBodies_) b->integrate(dt);
    // Loose things that were pushed, in the order they were woken; one that comes to rest
    // goes back among the fixed colliders. Few are ever awake at once.
    for (std::size_t i = 0; i < awakeLoose_.size();) {
        LooseBody* l = awakeLoose_[i];
        if (!l->object().activeInHierarchy() || l->advance(*this, dt)) {
            ++i;
            continue;
        }
        awakeLoose_.erase(awakeLoose_.begin() + static_cast<std::ptrdiff_t>(i));
        l->world_ = nullptr;
        ++version_;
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

// Splits what takes part into the moving colliders (a body, or a loose body awake) and the
// fixed ones. Most switches (panels, figures) change no fixed collider: the grid then stands.
void PhysicsWorld::partition() const {
    refreshParticipants();
    if (seenStructure_ == sortedStructure_ && seenVersion_ == sortedVersion_) return;
    auto moves = [](const Participant& p) {
        return p.body || (p.collider->loose_ && p.collider->loose_->awake());
    };
    moving_.clear();
    fixedIds_.clear();
    for (const Participant& p : participants_) {
        if (moves(p)) {
            moving_.push_back(p);
        } else {
            fixedIds_.push_back(p.collider->id_);
        }
    }
    const bool same = fixedIds_.size() == fixed_.size() &&
                      std::equal(fixedIds_.begin(), fixedIds_.end(), fixed_.begin(),
                                 [](std::uint64_t id, const Fixed& f) { return id == f.id; });
    sortedStructure_ = seenStructure_;
    sortedVersion_ = seenVersion_;
    if (same) return;
    fixedDirty_ = true;
    fixed_.clear();
    for (const Participant& p : participants_) {
        if (moves(p)) continue;
        fixed_.push_back({p.collider, p.collider->placedBounds(), p.collider->isTrigger,
                          p.collider->id_});
        p.collider->object().watchPose();
    }
}

void PhysicsWorld::gatherCandidates() {
    // Ray casts partition too; the grids follow whichever did.
    partition();
    movers_.clear();
    for (const Participant& p : moving_) {
        if (const WorldShape* shape = usablePlacement(*p.collider))
            movers_.push_back({p.collider->placedBounds_, shape, p.collider, p.body});
    }
    // Fixed colliders are watched: while no watched pose was written none of them moved,
    // and only a few are looked at per step for a change of size or of trigger.
    const std::uint64_t writes = engine_.watchedPoseWrites();
    if (writes != seenPoseWrites_ || fixedDirty_) {
        seenPoseWrites_ = writes;
        for (Fixed& f : fixed_) checkFixed(f);
    } else if (!fixed_.empty()) {
        for (std::size_t n = 0; n < std::min(kFixedChecksPerStep, fixed_.size()); ++n) {
            nextCheck_ = (nextCheck_ + 1) % fixed_.size();
            Fixed& f = fixed_[nextCheck_];
            if (f.trigger != f.collider->isTrigger || f.collider->localShapeChanged())
                checkFixed(f);
        }
    }
    if (fixedDirty_) sortFixed();
}

// A fixed collider that moved, resized or turned trigger or solid sorts them again.
void PhysicsWorld::checkFixed(Fixed& f) {
    const Aabb& bounds = f.collider->placedBounds();
    if (f.bounds == bounds && f.trigger == f.collider->isTrigger) return;
    f.bounds = bounds;
    f.trigger = f.collider->isTrigger;
    fixedDirty_ = true;
}

const WorldShape* PhysicsWorld::usablePlacement(Collider& collider) const {
    const WorldShape& shape = collider.placedShape();
    if (collider.placedFinite_) return &shape;
    if (!collider.warnedPose_) {
        collider.warnedPose_ = true;
        engine_.log().warning("Collider on " + collider.object().path() +
                              " has a position or size that is not a finite number; it is "
                              "left out of physics");
    }
    return nullptr;
}


void PhysicsWorld::sortFixed() {
    fixedDirty_ = false;
    sortedStructure_ = seenStructure_;
    sortedVersion_ = seenVersion_;
    for (FixedGrid* grid : {&fixedAll_, &fixedTriggers_}) grid->clear();
    for (const Fixed& f : fixed_) {
        const WorldShape* shape = usablePlacement(*f.collider);
        if (!shape) continue;
        const Candidate c{f.collider->placedBounds_, shape, f.collider, nullptr};
        fixedAll_.add(c);
        if (c.collider->isTrigger) fixedTriggers_.add(c);
    }
    for (FixedGrid* grid : {&fixedAll_, &fixedTriggers_}) grid->seal();
}

namespace {
long long cellKey(int x, int z) {
    return (static_cast<long long>(x) << 32) ^ static_cast<long long>(static_cast<unsigned>(z));
}
int cellOf(float v) {
    return static_cast<int>(std::floor(v / 16.0f));
}
}  // namespace

void PhysicsWorld::FixedGrid::clear() {
    items.clear();
    spans.clear();
    cells.clear();
    large.clear();
    marks.clear();
    denseWidth = denseDepth = 0;
    denseStart.clear();
    denseItems.clear();
}

// Each fixed collider sits in every 16 m cell of the ground plan its bounds cover; the few
// that would cover many (the ground, a long road) are looked at always instead.
void PhysicsWorld::FixedGrid::add(const Candidate& c) {
    const int x0 = cellOf(c.bounds.min.x), x1 = cellOf(c.bounds.max.x);
    const int z0 = cellOf(c.bounds.min.z), z1 = cellOf(c.bounds.max.z);
    if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > kMostCells) {
        large.push_back(c);
        return;
    }
    items.push_back(c);
    spans.push_back({x0, x1, z0, z1});
    marks.push_back(0);
}

// Each cell's items in the order they were added. Laid out flat over the rectangle the
// cells cover when it is small enough (one level's worth: counted, then filled, with no
// list per cell), else in a map of the cells.
void PhysicsWorld::FixedGrid::seal() {
    if (spans.empty()) return;
    int x0 = std::numeric_limits<int>::max(), z0 = x0, x1 = std::numeric_limits<int>::min(), z1 = x1;
    for (const auto& [sx0, sx1, sz0, sz1] : spans) {
        x0 = std::min(x0, sx0), x1 = std::max(x1, sx1), z0 = std::min(z0, sz0), z1 = std::max(z1, sz1);
    }
    const long long width = static_cast<long long>(x1) - x0 + 1, depth = static_cast<long long>(z1) - z0 + 1;
    if (width * depth > kMostDenseCells) {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const auto& [sx0, sx1, sz0, sz1] = spans[i];
            for (int x = sx0; x <= sx1; ++x)
                for (int z = sz0; z <= sz1; ++z)
                    cells[cellKey(x, z)].push_back(static_cast<std::uint32_t>(i));
        }
        return;
    }
    denseX = x0, denseZ = z0;
    denseWidth = static_cast<int>(width), denseDepth = static_cast<int>(depth);
    auto slot = [&](int x, int z) {
        return static_cast<std::size_t>(x - x0) * static_cast<std::size_t>(depth) +
               static_cast<std::size_t>(z - z0);
    };
    // Counted into denseStart[k + 1], summed into the starts, then each cell filled from its
    // start on, items in the order they were added.
    denseStart.assign(static_cast<std::size_t>(width * depth) + 1, 0);
    for (const auto& [sx0, sx1, sz0, sz1] : spans)
        for (int x = sx0; x <= sx1; ++x)
            for (int z = sz0; z <= sz1; ++z) ++denseStart[slot(x, z) + 1];
    for (std::size_t k = 1; k < denseStart.size(); ++k) denseStart[k] += denseStart[k - 1];
    denseItems.resize(denseStart.back());
    std::vector<std::uint32_t> next(denseStart.begin(), denseStart.end() - 1);
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto& [sx0, sx1, sz0, sz1] = spans[i];
        for (int x = sx0; x <= sx1; ++x)
            for (int z = sz0; z <= sz1; ++z)
                denseItems[next[slot(x, z)]++] = static_cast<std::uint32_t>(i);
    }
}

template <class F>
void PhysicsWorld::FixedGrid::forRange(const Aabb& near, F visit) const {
    for (const Candidate& c : large) visit(c);
    if (items.empty()) return;
    const int x0 = cellOf(near.min.x), x1 = cellOf(near.max.x);
    const int z0 = cellOf(near.min.z), z1 = cellOf(near.max.z);
    // A query wider than the grid is worth (a long ray) visits every collider once.
    if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<long long>(items.size())) {
        for (const Candidate& c : items) visit(c);
        return;
    }
    if (++stamp == 0) {
        std::fill(marks.begin(), marks.end(), 0);
        stamp = 1;
    }
    auto each = [&](const std::uint32_t* from, const std::uint32_t* to) {
        for (const std::uint32_t* i = from; i != to; ++i) {
            if (marks[*i] == stamp) continue;
            marks[*i] = stamp;
            visit(items[*i]);
        }
    };
    if (denseWidth > 0) {
        // Outside the rectangle there is nothing.
        const int ax = std::max(x0, denseX), bx = std::min(x1, denseX + denseWidth - 1);
        const int az = std::max(z0, denseZ), bz = std::min(z1, denseZ + denseDepth - 1);
        for (int x = ax; x <= bx; ++x) {
            const std::size_t row = static_cast<std::size_t>(x - denseX) * static_cast<std::size_t>(denseDepth);
            for (int z = az; z <= bz; ++z) {
                const std::size_t k = row + static_cast<std::size_t>(z - denseZ);
                each(denseItems.data() + denseStart[k], denseItems.data() + denseStart[k + 1]);
            }
        }
        return;
    }
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            const auto found = cells.find(cellKey(x, z));
            if (found == cells.end()) continue;
            each(found->second.data(), found->second.data() + found->second.size());
        }
    }
}

void PhysicsWorld::meet(const Candidate& a, const Candidate& b) {
    // Colliders of one body never meet each other.
    if (!(a.collider->isTrigger || b.collider->isTrigger) || a.body == b.body) return;
    if (!a.bounds.overlaps(b.bounds)) return;
    // Loose things never enter volumes.
    if (a.collider->loose_ || b.collider->loose_ || !overlaps(*a.shape, *b.shape)) return;
    const bool aFirst = a.collider->id_ < b.collider->id_;
    const Candidate& low = aFirst ? a : b;
    const Candidate& high = aFirst ? b : a;
    overlaps_.push_back({low.collider->id_, high.collider->id_, low.collider, high.collider});
}

void PhysicsWorld::meetFixed(const Candidate& mover, const FixedGrid& fixed) {
    fixed.forRange(mover.bounds, [&](const Candidate& c) { meet(mover, c); });
}

// Only pairs with a body on one side and a trigger on one side can fire: moving colliders
// meet the fixed ones through the grids, and each other directly (there are few).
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

// Between steps the grid stands for the fixed colliders as of the last step,
// which is where they still are unless something moved one; moving colliders are few and
// are all visited.
template <class F>
void PhysicsWorld::visitNear(const Aabb& near, F visit) const {
    partition();
    if (!sortedFresh()) {
        for (const Participant& p : participants_) visit(*p.collider, p.body, nullptr);
        return;
    }
    fixedAll_.forRange(near, [&](const Candidate& c) { visit(*c.collider, nullptr, &c); });
    for (const Participant& m : moving_) visit(*m.collider, m.body, nullptr);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& out) const {
    return castRay(origin, direction, maxDistance, layerMask, false, out);
}

bool PhysicsWorld::raycastFixed(Vec3 origin, Vec3 direction, float maxDistance,
                                LayerMask layerMask, RaycastHit& out) const {
    return castRay(origin, direction, maxDistance, layerMask, true, out);
}

bool PhysicsWorld::castRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                           bool fixedOnly, RaycastHit& out) const {
    out = RaycastHit{};
    const float length = direction.length();
    if (!(length > 0) || !std::isfinite(length) || !(maxDistance >= 0)) return false;
    const Vec3 dir = direction * (1.0f / length);
    const Collider* bestCollider = nullptr;
    RayContact best{std::numeric_limits<float>::infinity(), {}};
    // The ray's reach; an endless ray reaches everywhere it points.
    const float far = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    const Vec3 end = origin + dir * far;
    const Aabb reach{
        {std::min(origin.x, end.x), std::min(origin.y, end.y), std::min(origin.z, end.z)},
        {std::max(origin.x, end.x), std::max(origin.y, end.y), std::max(origin.z, end.z)}};
    const bool bounded = std::isfinite(maxDistance);
    visitNear(reach, [&](Collider& collider, const Body* body, const Candidate* fixed) {
        Collider* c = &collider;
        if ((fixedOnly && body) || c->isTrigger || !layerUsable(*c)) return;
        if ((layerMask & (LayerMask{1} << c->layer)) == 0) return;
        // A fixed collider as the last step placed it, rejected by its bounds first.
        if (fixed && bounded && !fixed->bounds.overlaps(reach)) return;
        const WorldShape* shape = fixed ? fixed->shape : usablePlacement(*c);
        if (!shape) return;
        const auto contact = intersectRay(*shape, origin, dir, maxDistance);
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
    visitNear(bounds, [&](Collider& c, const Body* body, const Candidate* fixed) {
        if (c.isTrigger || (ignore && body == ignore)) return;
        // A fixed one was filed only with finite bounds.
        const WorldShape* placed = fixed ? fixed->shape : &c.placedShape();
        if (!fixed && !c.placedFinite_) return;
        if (!bounds.overlaps(fixed ? fixed->bounds : c.placedBounds_)) return;
        if (!overlaps(shape, *placed)) return;
        out.push_back(&c);
    });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const Collider* x, const Collider* y) { return x->id_ < y->id_; });
}

}  // namespace bd
