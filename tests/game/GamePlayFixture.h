#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "Scripts/GameManager.h"
#include "content/GamePlayScene.h"
#include "content/MenuMusic.h"
#include "platform/core/SceneObject.h"
#include "tests/game/GameFixture.h"

namespace bd::test {

// A run whose first scene holds the menu music and whose second is the real gameplay scene.
class GamePlayRun : public GameRun {
  public:
    GamePlayRun() {
        engine.scenes().addToBuild("Splash", [](Scene& s) { buildMenuMusic(s); });
        engine.scenes().addToBuild("GamePlay", buildGamePlayScene);
        engine.scenes().addToBuild("Empty", [](Scene&) {});
    }

    // As `start GamePlay`: the first scene is created, then the gameplay scene is loaded
    // before the first frame.
    void startGamePlay() {
        engine.start();
        engine.scenes().loadNow(engine.scenes().buildIndexOf("GamePlay"));
    }

    GameManager& gm() {
        GameManager* found = engine.findObjectOfType<GameManager>(true);
        if (!found) throw std::runtime_error("no GameManager loaded");
        return *found;
    }

    // Any loaded object by name, active or not.
    SceneObject& named(std::string_view name) {
        SceneObject* found =
            engine.scenes().walk([&](SceneObject& o) { return o.name() == name; }, true);
        if (!found) throw std::runtime_error("no object " + std::string(name));
        return *found;
    }
    bool activeSelf(std::string_view name) { return named(name).activeSelf(); }
};

}  // namespace bd::test
