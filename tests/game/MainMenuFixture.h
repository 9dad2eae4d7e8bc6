#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "Scripts/LevelManager.h"
#include "Scripts/MainMenuManager.h"
#include "content/AdsContent.h"
#include "content/MainMenuScene.h"
#include "content/MenuMusic.h"
#include "platform/core/SceneObject.h"
#include "tests/game/GameFixture.h"

namespace bd::test {

// A run whose first scene holds the menu music and the ad manager, as the splash does, and
// whose second is the real main menu. It counts the interstitials the game asks to show.
class MainMenuRun : public GameRun {
  public:
    MainMenuRun() {
        engine.scenes().addToBuild("Splash", [](Scene& s) {
            buildMenuMusic(s);
            buildAdManager(s);
        });
        engine.scenes().addToBuild("MainMenu", buildMainMenuScene);
        engine.scenes().addToBuild("CharachterSelection", [](Scene&) {});
        engine.changes().subscribe([this](const Change& c) {
            if (c.kind == "ad-call" && c.subject == "interstitial" && c.value == "show")
                ++interstitialsShown;
        });
    }

    // As `start MainMenu`, then the first frame, which runs the start-up hooks.
    void startMenu() {
        engine.start();
        engine.scenes().loadNow(engine.scenes().buildIndexOf("MainMenu"));
        host.runFrames(1);
    }

    MainMenuManager& menu() { return *found<MainMenuManager>(); }
    LevelManager& levels() { return *found<LevelManager>(); }

    // Any loaded object by name, active or not.
    SceneObject& named(std::string_view name) {
        SceneObject* hit =
            engine.scenes().walk([&](SceneObject& o) { return o.name() == name; }, true);
        if (!hit) throw std::runtime_error("no object " + std::string(name));
        return *hit;
    }
    bool shown(std::string_view name) { return named(name).activeSelf(); }

    int interstitialsShown = 0;

  private:
    template <class T>
    T* found() {
        T* hit = engine.findObjectOfType<T>(true);
        if (!hit) throw std::runtime_error("behaviour not loaded");
        return hit;
    }
};

}  // namespace bd::test
