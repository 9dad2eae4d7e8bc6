#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

// The level selection of the main menu. It also holds the two level indices that every
// scene reads: they live for one run of the app, start at 0 and keep their values across
// scene loads until a level is chosen or the next level follows.
class LevelManager : public Behaviour {
  public:
    // City level index, 0-based.
    static int levelNo;
    // Off-road level index, 0-based.
    static int levelNoTwo;

    const TypeInfo& typeInfo() const override;
};

}  // namespace bd
