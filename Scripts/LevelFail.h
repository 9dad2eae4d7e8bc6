#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

// A failure zone: the player's bus driving in shows the fail panel. Nothing else changes;
// the panel's own controls decide what follows.
class LevelFail : public Behaviour {
  public:
    void onTriggerEnter(Collider& other) override;
    const TypeInfo& typeInfo() const override;
};

}  // namespace bd
