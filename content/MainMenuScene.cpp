#include "content/MainMenuScene.h"

#include "Scripts/LevelManager.h"
#include "Scripts/MainMenuManager.h"
#include "content/MainMenuParts.h"
#include "content/MenuMusic.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace bd {

void buildMainMenuScene(Scene& scene) {
    // Lets the menu also run as the first scene of a test; after the splash it is a
    // duplicate and goes away, leaving the music that plays untouched.
    buildMenuMusic(scene);

    // Both controllers sit on roots that are always active, so the level selection's
    // unlock pass runs as the menu starts and sees the "Mode" stored before this visit.
    auto& menu = scene.createRoot("MainMenuManager").addComponent<MainMenuManager>();
    auto& levels = scene.createRoot("LevelManager").addComponent<LevelManager>();

    MainMenuBuild build{menu, levels, scene.createRoot("Canvas")};
    // Drawing order: later panels are drawn over earlier ones. The privacy notice lies over
    // the profile and the loading cover over everything.
    buildMenuPanels(build);
    buildPlayPanels(build);
    buildLevelPanels(build);
    buildOverlayPanels(build);
    buildProfileContents(build);
    buildSpinContents(build);
    layOutMainMenu(build);
}

}  // namespace bd
