#pragma once

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"

namespace bd {

class SceneObject;

// Spins four wheel models about their own x axes, in game time, whatever the vehicle does.
class WhheelMovement : public Behaviour {
  public:
    SceneObject* Tyre1 = nullptr;
    SceneObject* Tyre2 = nullptr;
    SceneObject* Tyre3 = nullptr;
    SceneObject* Tyre4 = nullptr;
    // Degrees per second.
    float speed = 350;

    void onUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    MissingRefs refs_{"WhheelMovement"};
};

}  // namespace bd
