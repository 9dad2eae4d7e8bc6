#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

class WorldLooks;

// The world of one level (streets and buildings, or terrain and track), built from the
// level's table row the first time the level is switched on: a level that is never played
// costs nothing, and one that is switched off again keeps its world, inactive, for the
// next run. It sits on the object "World" of the level's root and builds under it.
class LevelWorld : public Behaviour {
  public:
    bool city = true;
    int level = 0;
    WorldLooks* looks = nullptr;

    void onEnable() override;
    bool built() const { return built_; }
    const TypeInfo& typeInfo() const override;

  private:
    bool built_ = false;
};

}  // namespace bd
