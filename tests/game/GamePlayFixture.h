#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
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
        // Where the driver-change prompt's Yes leads.
        engine.scenes().addToBuild("CharachterSelection", [](Scene&) {});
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

    // As `startGamePlay` on one level of one mode.
    void startLevel(int gameMode, int level) {
        store().setInt(keys::Mode, gameMode);
        if (gameMode == mode::City) LevelManager::levelNo = level;
        if (gameMode == mode::OffRoad) LevelManager::levelNoTwo = level;
        startGamePlay();
    }
    // The bus start points and the parked buses of one mode, by bus, each by level.
    std::vector<std::vector<SceneObject*>*> busStarts(bool city) {
        GameManager& g = gm();
        return city ? std::vector{&g.busPostionOne, &g.busPostionTwo, &g.busPostionThree,
                                  &g.busPostionFour}
                    : std::vector{&g.busPostionOneOffRoad, &g.busPostionTwoOffRoad,
                                  &g.busPostionThreeOffRoad, &g.busPostionFourOffRoad};
    }
    std::vector<std::vector<SceneObject*>*> parkedBuses(bool city) {
        GameManager& g = gm();
        return city ? std::vector{&g.dumyBusOne, &g.dumyBusTwo, &g.dumyBusThree, &g.dumyBusFour}
                    : std::vector{&g.dumyBusOneOffRoad, &g.dumyBusTwoOffRoad,
                                  &g.dumyBusThreeOffRoad, &g.dumyBusFourOffRoad};
    }

    // Runs frames covering this many seconds.
    void seconds(double s) { host.runSeconds(s); }
    // The scene's one active walker, or none.
    SceneObject* activeWalker() {
        SceneObject* walker = nullptr;
        for (SceneObject* c : gm().characters) {
            if (c && c->activeInHierarchy()) walker = c;
        }
        return walker;
    }
    // The drivable buses switched on.
    std::vector<int> activeBuses() {
        std::vector<int> on;
        for (std::size_t b = 0; b < gm().kivoCars.size(); ++b) {
            if (gm().kivoCars[b]->activeSelf()) on.push_back(static_cast<int>(b));
        }
        return on;
    }
};

}  // namespace bd::test
