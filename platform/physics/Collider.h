#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/Shapes.h"

namespace bd {

class Body;
class LooseBody;
class PhysicsWorld;

// Which of the 32 collider layers a ray cast sees: bit n stands for layer n.
using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// A shape on a scene object. A trigger volume reports what enters and leaves it; a solid
// collider is what ray casts hit. Either kind takes part only while it is enabled and its
// object is active in the hierarchy.
class Collider : public Component {
  public:
    bool isTrigger = false;
    // 0 to 31. A collider on a layer outside that range is hit by no ray (and a warning says so).
    int layer = 0;

    bool enabled() const { return enabled_; }
    // Switching a collider off inside a volume sends no exit; switching it back on while it
    // still overlaps sends a fresh enter at the next step.
    void setEnabled(bool enabled);

    // The body on this object or on its nearest ancestor that has one.
    Body* attachedBody() const;
    // Enabled, on an object active in the hierarchy and not about to be destroyed.
    bool participates() const;

    virtual WorldShape worldShape() const = 0;

    // The world shape and its bounds as of now, measured again only when the pose of the
    // object or of an ancestor, or the local shape, changed since the last call: a collider
    // standing still costs nothing to place.
    const WorldShape& placedShape() const;
    const Aabb& placedBounds() const {
        placedShape();
        return placedBounds_;
    }

    // Whether the local shape differs from the one the kept world shape was made from.
    bool localShapeChanged() const { return !placed_ || !(localShape() == placedLocal_); }

    // The loose body this collider is the box of, if any: such a collider never takes part
    // in trigger events, and a vehicle pushes it instead of stopping at it.
    LooseBody* looseBody() const { return loose_; }

  protected:
    // The local description the world shape is made from (centre, then size or radius).
    struct LocalShape {
        Vec3 center, extent;
        bool operator==(const LocalShape&) const = default;
    };
    virtual LocalShape localShape() const = 0;

    void onAttached() override;
    void onDetached() override;

  private:
    friend class PhysicsWorld;
    friend class LooseBody;

    PhysicsWorld* world_ = nullptr;
    LooseBody* loose_ = nullptr;
    std::uint64_t id_ = 0;  // registration order: the order of trigger events
    std::size_t slot_ = 0;
    bool enabled_ = true;
    bool warnedLayer_ = false;
    bool warnedPose_ = false;

    mutable Body* body_ = nullptr;  // attachedBody() as of the world's body epoch below
    mutable std::uint64_t bodyEpoch_ = ~std::uint64_t{0};
    mutable bool placed_ = false;
    mutable std::uint64_t placedStamp_ = 0;
    mutable LocalShape placedLocal_;
    mutable WorldShape placedShape_;
    mutable Aabb placedBounds_;
    mutable bool placedFinite_ = false;  // every number of placedBounds_ is finite
};

}  // namespace bd
