#pragma once

#include <string>

namespace bd {

class Engine;

// The screen as text play shows it: the scene, the game time, and the visible interface
// as an indented tree. Buttons show as [Name], labels as Name: "text", input fields as
// Name: input "text", sliders as Name: slider V; the objects that hold them (the panels)
// show by name. Objects with no widget in them are left out.
struct ScreenText {
    std::string scene;
    double gameTime = 0;
    std::string body;

    std::string header() const;
    std::string full() const { return header() + body; }
};

ScreenText readScreen(Engine& engine);

// Seconds as a person reads them: at most three decimals, no trailing zeros.
std::string formatSeconds(double seconds);

}  // namespace bd
