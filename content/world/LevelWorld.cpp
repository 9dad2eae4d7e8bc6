#include "content/world/LevelWorld.h"

#include "content/LevelTables.h"
#include "content/world/LevelWorldBuild.h"
#include "content/world/RoadNetwork.h"
#include "content/world/WorldPlan.h"
#include "platform/core/SceneObject.h"

namespace bd {

void LevelWorld::onEnable() {
    if (built_ || !looks) return;
    const auto& levels = city ? cityLevelLayouts() : offRoadLevelLayouts();
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return;
    built_ = true;
    const LevelLayout& row = levels[static_cast<std::size_t>(level)];
    if (city) {
        const RoadNetwork& net = cityRoadNetwork(level);
        buildCityWorld(object(), net, cityWorldPlan(level), *looks);
    } else {
        const RoadNetwork& net = offRoadRoadNetwork(level);
        buildOffRoadWorld(object(), row, net, offRoadWorldPlan(level), *looks);
    }
}

const TypeInfo& LevelWorld::typeInfo() const {
    static const TypeInfo info = TypeBuilder<LevelWorld>("LevelWorld")
                                     .field("city", &LevelWorld::city)
                                     .field("level", &LevelWorld::level)
                                     .build();
    return info;
}

}  // namespace bd
