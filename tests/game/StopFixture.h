#pragma once

#include <string>

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {

// The gameplay scene with the bus already taken, ready to drive into a level's stop.
class StopRun : public GamePlayRun {
  public:
    StopRun() {
        // Where the last level of a mode leads.
        engine.scenes().addToBuild("MainMenu", [](Scene&) {});
    }

    // Starts one level and takes `bus` at once: the intro is skipped and its covers have
    // gone when this returns.
    void takeBus(int gameMode, int level, int bus) {
        store().setInt(keys::SelectedVehicle, bus);
        startLevel(gameMode, level);
        host.runFrames(1);
        gm().Skip();
        if (levelKind(gameMode, level) != LevelKind::DropOff) {
            gm().vihcleIndex = bus;
            gm().PickVihcles();
        }
        seconds(3.1);
    }

    // The level's stop trigger, where the bus arrives.
    SceneObject& levelEnd(int gameMode, int level) {
        auto& ends = gameMode == mode::City ? gm().levelEndTriger : gm().levelEndTrigerTwo;
        return *ends[static_cast<std::size_t>(level)];
    }

    // Moves the driven bus into the stop trigger; the arrival starts at the next physics step.
    void arrive(int gameMode, int level) {
        SceneObject& bus = *gm().kivoCars[static_cast<std::size_t>(gm().vihcleIndex)];
        Body& body = *bus.getComponent<Body>();
        body.wakeUp();
        body.movePosition(levelEnd(gameMode, level).position());
        host.runFrames(2);
    }

    // Takes the bus and drives it into the stop; the door button is up when this returns.
    void reachDoors(int gameMode, int level, int bus) {
        takeBus(gameMode, level, bus);
        arrive(gameMode, level);
        seconds(7.1);
    }
};

}  // namespace bd::test
