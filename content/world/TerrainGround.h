#pragma once

#include <optional>

#include "content/world/WorldPlan.h"
#include "platform/core/Behaviour.h"
#include "platform/kits/VehicleKit.h"

namespace bd {

// A level's terrain as ground for the vehicles' wheels, while the level is on: the bus
// rides the drawn hills instead of the coarse solid columns under them. On the terrain's
// object, which stands where the terrain's centre is.
class TerrainGround : public Behaviour, public VehicleGround {
  public:
    Terrain terrain;

    std::optional<float> heightAt(float x, float z) const override;
    void onEnable() override;
    void onDisable() override;
    const TypeInfo& typeInfo() const override;
};

}  // namespace bd
