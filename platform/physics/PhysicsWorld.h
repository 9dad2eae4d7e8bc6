#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shapes.h"

namespace bd {

class Body;
class LooseBody;

// The engine's physics: moves the bodies once per game step, then finds the trigger pairs
// that began or ended and tells the behaviours on both sides, after the step and in the
// order the colliders were registered. Created on first use by any collider or body.
// docs/physics.md states the rules.
class PhysicsWorld : public PhysicsStep {
  public:
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    void step(Ticks gameStep) override;

    // The nearest solid (non-trigger) collider on a layer of the mask that the ray meets
    // within maxDistance. False, with `out` cleared, when there is none or the direction has
    // no length. Colliders the ray starts inside are not seen.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& out) const;
    // The same, among the fixed colliders only (what has no body: the world, not what moves
    // in it), which costs no look at the moving ones: a camera keeping out of walls.
    bool raycastFixed(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                      RaycastHit& out) const;

    // The solid colliders taking part that overlap the shape, leaving out the colliders of
    // `ignore`: what a vehicle would drive into. Appended to `out` in registration order.
    void overlapSolids(const WorldShape& shape, const Body* ignore,
                       std::vector<Collider*>& out) const;

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    // Trigger pairs overlapping as of the last step.
    std::size_t triggerPairCount() const { return pairs_.size(); }

    // Called by colliders and bodies as they are attached to and detached from objects.
    void add(Collider& collider);
    void remove(Collider& collider);
    void forgetPairsOf(const Collider& collider);
    void add(Body& body);
    void remove(Body& body);
    // A collider was switched on or off: what takes part is looked at again.
    void noteChange() { ++version_; }
    // A loose body was pushed: it moves with the bodies until it comes to rest. And one
    // that goes away.
    void wake(LooseBody& loose);
    void remove(LooseBody& loose);
    std::size_t awakeLooseCount() const { return awakeLoose_.size(); }
    // Grows whenever a body comes or goes.
    std::uint64_t bodyEpoch() const { return bodyEpoch_; }

    // A collider taking part in this step, placed in the world.
    struct Candidate {
        Aabb bounds;
        const WorldShape* shape;
        Collider* collider;
        Body* body;
    };

  private:
    struct Pair {
        std::uint64_t lowId, highId;
        Collider* low;
        Collider* high;
        bool operator<(const Pair& o) const {
            return lowId != o.lowId ? lowId < o.lowId : highId < o.highId;
        }
        bool sameAs(const Pair& o) const { return lowId == o.lowId && highId == o.highId; }
    };
    struct Event {
        bool enter;
        Handle<Collider> low, high;
    };

    void moveBodies(float dt);
    void refreshParticipants() const;
    void partition() const;
    void gatherCandidates();
    void sortFixed();
    void findOverlaps();
    // Fixed colliders in cells of the ground plan, and the long ones apart.
    struct FixedGrid {
        std::vector<Candidate> items, large;
        // The cells each item covers, x0, x1, z0, z1, as added; filed in seal().
        std::vector<std::array<int, 4>> spans;
        std::unordered_map<long long, std::vector<std::uint32_t>> cells;
        // Instead of the map, when the rectangle the cells cover is small enough (one
        // level's worth), the cells laid out flat over it: the items of cell (x, z) are
        // denseItems[denseStart[k] .. denseStart[k + 1]) with k = (x - denseX) * denseDepth
        // + (z - denseZ). Looked up without hashing.
        int denseX = 0, denseZ = 0, denseWidth = 0, denseDepth = 0;
        std::vector<std::uint32_t> denseStart, denseItems;
        mutable std::vector<std::uint32_t> marks;  // visited in the query of this stamp
        mutable std::uint32_t stamp = 0;
        void clear();
        void add(const Candidate& c);
        void seal();  // after the last add: files the items in their cells
        template <class F>
        void forRange(const Aabb& near, F visit) const;
    };
    static constexpr long long kMostDenseCells = 1 << 16;
    static constexpr long long kMostCells = 64;
    void meetFixed(const Candidate& mover, const FixedGrid& fixed);
    void meet(const Candidate& a, const Candidate& b);
    // Calls `visit` with every collider taking part whose bounds may reach `near` on the
    // ground plan (all of them when the grids are not up to date).
    template <class F>
    void visitNear(const Aabb& near, F visit) const;
    bool castRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                 bool fixedOnly, RaycastHit& out) const;
    bool sortedFresh() const;
    void collectEvents();
    void deliverEvents();
    // The collider's shape placed as of now, or null (with a warning, once) when its pose or
    // size is not a finite number; its bounds are then the collider's placedBounds_.
    const WorldShape* usablePlacement(Collider& collider) const;
    bool layerUsable(Collider& collider) const;

    Engine& engine_;
    std::vector<Collider*> colliders_;
    std::vector<Body*> bodies_;
    std::vector<LooseBody*> awakeLoose_;  // in the order they were woken
    std::uint64_t nextId_ = 1;
    std::uint64_t bodyEpoch_ = 0;
    std::vector<Pair> pairs_;  // overlapping trigger pairs after the last step, sorted

    std::uint64_t version_ = 0;  // grows with every registration and switch

    // The bodies on active objects, in registration order, as of the structure and
    // version seen.
    std::vector<Body*> activeBodies_;
    std::uint64_t activeBodiesStructure_ = ~std::uint64_t{0};
    std::uint64_t activeBodiesVersion_ = ~std::uint64_t{0};

    // What takes part, looked at again only when an object was activated, deactivated or
    // marked for destruction, or a collider or body came, went or was switched.
    struct Participant {
        Collider* collider;
        Body* body;
    };
    mutable std::vector<Participant> participants_;
    mutable std::uint64_t seenStructure_ = ~std::uint64_t{0};
    mutable std::uint64_t seenVersion_ = ~std::uint64_t{0};

    // Colliders without a body never meet each other, so the fixed ones are kept filed in a
    // grid and filed again only when one of them moved or changed; the solid
    // ones are looked at only by moving triggers.
    struct Fixed {
        Collider* collider;
        Aabb bounds;  // as last filed
        bool trigger;
        std::uint64_t id;
    };
    mutable std::vector<std::uint64_t> fixedIds_;
    static constexpr std::size_t kFixedChecksPerStep = 16;
    void checkFixed(Fixed& f);
    mutable std::vector<Fixed> fixed_;
    mutable std::vector<Participant> moving_;
    std::uint64_t seenPoseWrites_ = ~std::uint64_t{0};
    std::size_t nextCheck_ = 0;
    std::vector<Candidate> movers_;
    FixedGrid fixedTriggers_;
    FixedGrid fixedAll_;
    mutable std::uint64_t sortedStructure_ = ~std::uint64_t{0}, sortedVersion_ = ~std::uint64_t{0};
    mutable bool fixedDirty_ = true;

    // Scratch kept between steps so that a step allocates nothing once warmed up.
    std::vector<Pair> overlaps_;
    std::vector<Pair> changed_;
    std::vector<Event> events_;
};

}  // namespace bd
