#include "content/world/TerrainGround.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bd {

std::optional<float> TerrainGround::heightAt(float x, float z) const {
    // The plan's frame, where the terrain's grid is laid out: the object stands at its centre.
    const Vec3 offset = object().position() - terrain.centre;
    const float px = x - offset.x, pz = z - offset.z;
    if (std::fabs(px - terrain.centre.x) > terrain.width / 2 ||
        std::fabs(pz - terrain.centre.z) > terrain.depth / 2)
        return std::nullopt;
    return offset.y + terrain.heightAt(px, pz);
}

void TerrainGround::onEnable() {
    engine().service<VehicleKit>().addGround(*this);
}

void TerrainGround::onDisable() {
    engine().service<VehicleKit>().removeGround(*this);
}

const TypeInfo& TerrainGround::typeInfo() const {
    static const TypeInfo info = TypeBuilder<TerrainGround>("TerrainGround").build();
    return info;
}

}  // namespace bd
