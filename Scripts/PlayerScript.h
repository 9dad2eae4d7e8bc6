#pragma once

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"

namespace bd {

// On the walker: standing in a bus's trigger volume offers that bus (the take-this-bus
// button and the controller's `vihcleIndex`); leaving one withdraws the offer.
class PlayerScript : public Behaviour {
  public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    const TypeInfo& typeInfo() const override;

  private:
    void offer(int bus, bool shown);

    MissingRefs missing_{"PlayerScript"};
};

}  // namespace bd
