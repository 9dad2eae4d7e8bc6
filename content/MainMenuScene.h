#pragma once

namespace bd {

class Scene;

// The main menu. For now it holds only a second music object, which must remove itself
// when the menu is loaded after the first scene.
void buildMainMenuScene(Scene& scene);

}  // namespace bd
