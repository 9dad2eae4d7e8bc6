#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

// The door trigger of a bus: each passenger walking through it raises a pop-up, a coin
// when boarding and a comment when leaving. Anything else passing through is ignored.
class CollectTicket : public Behaviour {
  public:
    void onTriggerEnter(Collider& other) override;
    const TypeInfo& typeInfo() const override;
};

}  // namespace bd
