#pragma once

namespace bd {

class SceneObject;
class WorldLooks;
struct LevelLayout;
struct RoadNetwork;
struct WorldPlan;

// Scene objects from a level's roads and plan, under `world` (level-local positions).
void buildCityWorld(SceneObject& world, const RoadNetwork& net, const WorldPlan& plan,
                    WorldLooks& looks);
void buildOffRoadWorld(SceneObject& world, const LevelLayout& level, const RoadNetwork& net,
                       const WorldPlan& plan, WorldLooks& looks);

}  // namespace bd
