#pragma once

namespace bd {

class Engine;

// The game's build list, in order: 0 "Splash", 1 "MainMenu", 2 "CharachterSelection",
// 3 "GamePlay".
void addGameScenes(Engine& engine);

}  // namespace bd
