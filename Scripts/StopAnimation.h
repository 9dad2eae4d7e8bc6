#pragma once

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"

namespace bd {

class SceneObject;

// Lets the animation of `content` play for 7 seconds each time this behaviour is enabled.
// Enabling it again within the 7 seconds leaves the earlier stop pending, so that one ends
// the animation early.
class StopAnimation : public Behaviour {
  public:
    // Carries the animation controller; set in the scene.
    SceneObject* content = nullptr;

    void onEnable() override;
    const TypeInfo& typeInfo() const override;

    void StopAnim();

  private:
    void setAnimating(bool on);

    MissingRefs refs_{"StopAnimation"};
};

}  // namespace bd
