#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace bd {

class BoxCollider;
class Collider;
class PhysicsWorld;

// A light thing standing loose in the world (a cone, a bin, a barrier). At rest it is a
// solid collider like any other, with no body: it costs a step nothing. Pushed, it moves as
// a rigid box under gravity: it tumbles, lands, slides on the ground with friction, bounces
// off walls, and once it lies still it sleeps where it came to rest. Its box is the
// BoxCollider on its object (added before this). It never takes part in trigger events,
// awake or asleep: a knocked cone is not a bus entering a volume.
class LooseBody final : public Component {
  public:
    float mass = 5;         // kg
    float friction = 0.5f;  // sliding on the ground and on what pushes it
    float bounce = 0.2f;    // restitution of a hit, a hard landing, a wall

    // Gives it an impulse (newton-seconds, world axes) at a world point; wakes it.
    void push(Vec3 impulse, Vec3 point);
    // A hit by a pusher of `pusherMass` kg whose surface at `point` moves at `pusherVelocity`
    // and faces along `normal` (from the pusher into this). The impulse given is returned:
    // the pusher loses it (impulse / pusherMass of its velocity). A pusher that is not
    // closing in still pushes it out of its way at `minimumSeparation` metres per second.
    Vec3 hitBy(Vec3 pusherVelocity, float pusherMass, Vec3 normal, Vec3 point,
               float minimumSeparation = 0.5f);

    bool awake() const { return world_ != nullptr; }
    Vec3 velocity() const { return velocity_; }
    // Radians per second about each world axis.
    Vec3 angularVelocity() const { return spin_; }
    // The centre of its box in the world.
    Vec3 centreOfMass() const;

  protected:
    void onAttached() override;
    void onDetached() override;

  private:
    friend class PhysicsWorld;
    // One step of its motion; false once it has come to rest.
    bool advance(PhysicsWorld& world, float dt);
    void substep(PhysicsWorld& world, float h);
    Vec3 applyInverseInertia(Vec3 v) const;

    Handle<BoxCollider> box_;
    PhysicsWorld* world_ = nullptr;  // while awake
    Vec3 velocity_;
    Vec3 spin_;
    float still_ = 0;   // seconds it has lain still
    float awakeFor_ = 0;
    bool grounded_ = false;
    float wokenAt_ = 0;  // height
    std::vector<Collider*> wallScratch_;
};

}  // namespace bd
