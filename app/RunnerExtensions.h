#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/Step.h"

namespace bd {

// What the world commands need from the kits: moving the player's bus and the walker.
// The vehicle and character kits (through the game that places them) install these; until
// something does, `drive`, `speed` and `walk-to` parse but report that nothing is there to
// move. A handler throws ScriptError itself when the scene has nothing it can move.
struct RunnerExtensions {
    // KMH, and the target object (empty: the level's end).
    std::function<std::optional<Failure>(Session&, double kmh, const std::string& target)> drive;
    // The same way on the keys alone, through the drive model and the traffic (app/Pilot.h).
    std::function<std::optional<Failure>(Session&, double kmh, const std::string& target)> pilot;
    std::function<std::optional<Failure>(Session&, double kmh)> speed;
    std::function<std::optional<Failure>(Session&, const std::string& target)> walkTo;
    // Traffic on (with at most `cars` cars, -1: each level's own number) or off.
    std::function<std::optional<Failure>(Session&, bool on, int cars)> traffic;
};

// The process's extensions, filled in once at start-up by installRunnerExtensions.
RunnerExtensions& runnerExtensions();

// Every area that provides a handler adds its installer here (RunnerExtensions.cpp).
void installRunnerExtensions(RunnerExtensions& extensions);

}  // namespace bd
