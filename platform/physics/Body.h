#pragma once

#include <cstddef>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

class PhysicsWorld;

// A physics body: what makes a collider (on its object or below it) take part in trigger
// events, and what moves an object by its velocity. The game mostly stops bodies: zero the
// velocity, raise the damping, make it kinematic or put it to sleep.
class Body final : public Component {
  public:
    // World space; angular velocity in degrees per second about each world axis.
    Vec3 velocity;
    Vec3 angularVelocity;
    // Velocity lost per second, as v /= 1 + damping * dt. Negative counts as 0.
    float linearDamping = 0;
    // Not moved by its velocity; only movePosition and moveRotation move it.
    bool isKinematic = false;

    // A sleeping body stands still and keeps its contacts. Sleep clears both velocities;
    // giving a sleeping body a velocity again wakes it at the next step.
    void sleep();
    void wakeUp() { sleeping_ = false; }
    bool isSleeping() const { return sleeping_; }

    // Moves the object to this world pose at the next physics step (sleeping or not).
    void movePosition(Vec3 worldPosition) { pendingPosition_ = worldPosition; }
    void moveRotation(Quat worldRotation) { pendingRotation_ = worldRotation; }

  protected:
    void onAttached() override;
    void onDetached() override;

  private:
    friend class PhysicsWorld;
    void integrate(float dt);

    PhysicsWorld* world_ = nullptr;
    std::size_t slot_ = 0;
    bool sleeping_ = false;
    std::optional<Vec3> pendingPosition_;
    std::optional<Quat> pendingRotation_;
};

}  // namespace bd
