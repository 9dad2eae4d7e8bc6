#include "content/MainMenuScene.h"

#include "content/MenuMusic.h"

namespace bd {

void buildMainMenuScene(Scene& scene) {
    // Lets the menu also run as the first scene of a test; after the splash it is a
    // duplicate and goes away, leaving the music that plays untouched.
    buildMenuMusic(scene);
}

}  // namespace bd
