/*
 * Supplies the game's scenes along with a table from scene name to controller type, searched by
 * exact name.
 */
#include "app/GameSetup.h"

#include "content/BuildList.h"

namespace bd {

std::string_view GameSetup::controllerOf(std::string_view scene) const {
    for (const auto& [name, type] : controllers) {
        // The view points into `controllers` and lasts only as long as that entry.
        if (name == scene) return type;
    }
    return {};
}

GameSetup gameSetup() {
    return {addGameScenes,
            {{"Splash", "SplashLoading"},
             {"MainMenu", "MainMenuManager"},
             {"CharachterSelection", "CharacterSelection"},
             {"GamePlay", "GameManager"}}};
}

}  // namespace bd
