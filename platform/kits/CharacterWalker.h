#pragma once

#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/Shapes.h"

namespace bd {

class Collider;
class SceneObject;

// The character kit's walking figure. It walks in a straight line to a point at walking
// speed, or, while it has no point to walk to, goes where the player's controls take it:
// the steering turns it, the throttle walks it on, the brake walks it back. Either way it
// moves its kinematic body, so that its trigger volume meets what it passes. It does not
// walk into solid colliders (buildings, the parked buses, props): it slides along them, and
// a walk to a point behind one ends where the figure stands against it.
class CharacterWalker final : public Behaviour {
  public:
    float walkSpeed = 1.4f;  // metres per second, walking to a point
    bool playerControlled = true;
    float playerSpeed = 4.0f;  // metres per second: a brisk walk, a bay is tens of metres away
    float turnDegreesPerSecond = 120;
    // A camera kept behind and above the figure, looking the way it faces, while the figure
    // is active; none leaves every camera where it is.
    SceneObject* followCamera = nullptr;
    float cameraDistance = 6;
    float cameraHeight = 3;

    void walkTo(Vec3 worldPosition);
    void stopWalking() { destination_.reset(); }
    bool walking() const { return destination_.has_value(); }

    void onUpdate() override;
    void onLateUpdate() override;
    void onDisable() override { stopWalking(); }
    const TypeInfo& typeInfo() const override;

  private:
    Vec3 stepTo(Vec3 next);
    std::optional<WorldShape> shapeAt(Vec3 position) const;
    const Collider* blockerAt(Vec3 next);
    void walkToDestination(float dt);
    void walkUnderControl(float dt);

    std::optional<Vec3> destination_;
    // This step's overlap queries: what is at the place it steps to, and what it stands in.
    std::vector<Collider*> hits_, already_;
    bool alreadyKnown_ = false;
};

}  // namespace bd
