#pragma once

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"

namespace bd {

// Lets the animation of its own object play for 1 second each time it is enabled. As with
// StopAnimation, a stop still pending from an earlier enabling is not cancelled.
class NewZelboScript : public Behaviour {
  public:
    void onEnable() override;
    const TypeInfo& typeInfo() const override;

    void StopAnimation();

  private:
    void setAnimating(bool on);

    MissingRefs refs_{"NewZelboScript"};
};

}  // namespace bd
