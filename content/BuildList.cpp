#include "content/BuildList.h"

#include "content/CharacterSelectionScene.h"
#include "content/GamePlayScene.h"
#include "content/MainMenuScene.h"
#include "content/SplashScene.h"
#include "platform/core/Engine.h"

namespace bd {

void addGameScenes(Engine& engine) {
    auto& scenes = engine.scenes();
    // The scenes' contents are filled in by their own builders as the game grows.
    scenes.addToBuild("Splash", buildSplashScene);
    scenes.addToBuild("MainMenu", buildMainMenuScene);
    scenes.addToBuild("CharachterSelection", buildCharacterSelectionScene);
    scenes.addToBuild("GamePlay", buildGamePlayScene);
}

}  // namespace bd
