#pragma once

namespace bd {

class Scene;

// The main menu: its controller and the level selection, every panel they switch, the
// buttons bound to their operations, and a second music object, which removes itself
// when the menu is loaded after the first scene. docs/main-menu.md lists what is where.
void buildMainMenuScene(Scene& scene);

}  // namespace bd
