#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bd {

class Engine;

// What a run of the app is built from: the build list, and the controller behaviour of
// each scene (the type a bare `call OPERATION` goes to). Tests hand in scenes of their own.
struct GameSetup {
    std::function<void(Engine&)> addScenes;
    std::vector<std::pair<std::string, std::string>> controllers;  // scene name, type name

    // The controller type of a scene; empty when none is named.
    std::string_view controllerOf(std::string_view scene) const;
};

// The game's four scenes and their controllers.
GameSetup gameSetup();

}  // namespace bd
