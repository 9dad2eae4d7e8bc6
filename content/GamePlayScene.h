#pragma once

namespace bd {

class Scene;

// The gameplay scene "GamePlay": ten city and five off-road levels laid out from the level
// tables, the four drivable buses, the walkers, cameras, panels, sounds, weather and cut
// scenes, and the controller `GameManager` holding every reference to them.
void buildGamePlayScene(Scene& scene);

}  // namespace bd
