#include "content/SplashScene.h"

#include "content/AdsContent.h"
#include "content/MenuMusic.h"

namespace bd {

void buildSplashScene(Scene& scene) {
    // The music object lives in the first scene so that its instance exists before the
    // main menu and the gameplay scene ask for it.
    buildMenuMusic(scene);
    buildAdManager(scene);
}

}  // namespace bd
