#pragma once

namespace bd {

class SceneObject;
struct RoadNetwork;
struct TrafficNetwork;

// The traffic kit's lanes of a level's road network: each lane leads on to the lanes that
// leave its junction except the way back, and a lane with a traffic light waits at its
// stop line.
TrafficNetwork trafficNetworkOf(const RoadNetwork& roads);

// The level's traffic under its root, in the container the level end destroys. City levels
// keep up to 24 cars around the bus, off-road levels two. The traffic shows `wrongSideHint`
// while the bus is on the wrong side of the road.
void addLevelTraffic(SceneObject& levelRoot, bool city, int index, SceneObject* wrongSideHint);

}  // namespace bd
