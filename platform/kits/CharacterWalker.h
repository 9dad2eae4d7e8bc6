#pragma once

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace bd {

// The character kit's walking figure: walks in a straight line to a point at walking
// speed, moving its kinematic body so that its trigger volume meets what it passes.
class CharacterWalker : public Behaviour {
  public:
    float walkSpeed = 1.4f;  // metres per second

    void walkTo(Vec3 worldPosition);
    void stopWalking() { destination_.reset(); }
    bool walking() const { return destination_.has_value(); }

    void onUpdate() override;
    void onDisable() override { stopWalking(); }

  private:
    std::optional<Vec3> destination_;
};

}  // namespace bd
