#include "content/world/LevelWorld.h"

#include "content/LevelTables.h"
#include "content/world/LevelWorldBuild.h"
#include "content/world/RoadNetwork.h"
#include "content/world/WorldPlan.h"
#include "platform/core/SceneObject.h"
#include "platform/media/VisualShape.h"
#include "platform/physics/Body.h"
#include "platform/physics/LooseBody.h"

namespace bd {

namespace {
// What a level's world holds stands where it was built, but for what has a body of its own
// (the loose props a bus knocks away): those move, with everything under them.
void markStanding(SceneObject& o) {
    if (o.getComponent<Body>() || o.getComponent<LooseBody>()) return;
    for (VisualShape* s : o.getComponents<VisualShape>()) s->standing = true;
    for (const auto& child : o.children()) markStanding(*child);
}
}  // namespace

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
    markStanding(object());
}

const TypeInfo& LevelWorld::typeInfo() const {
    static const TypeInfo info = TypeBuilder<LevelWorld>("LevelWorld")
                                     .field("city", &LevelWorld::city)
                                     .field("level", &LevelWorld::level)
                                     .build();
    return info;
}

}  // namespace bd
