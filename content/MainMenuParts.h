#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bd {

class Behaviour;
class Button;
class LevelManager;
class MainMenuManager;
class SceneObject;
class Text;

// What the parts of the main menu's builder share: the two behaviours whose references
// they fill in and the canvas the panels stand on, in drawing order.
struct MainMenuBuild {
    MainMenuManager& menu;
    LevelManager& levels;
    SceneObject& canvas;
};

void buildMenuPanels(MainMenuBuild& build);
void buildPlayPanels(MainMenuBuild& build);
void buildLevelPanels(MainMenuBuild& build);
void buildOverlayPanels(MainMenuBuild& build);
// The profile's pages and the spin wheel, inside the panels built above.
void buildProfileContents(MainMenuBuild& build);
void buildSpinContents(MainMenuBuild& build);
// Every panel's place on the screen, once all are built.
void layOutMainMenu(MainMenuBuild& build);

// Widgets of the menu. A panel is a tinted image; a button carries its caption and calls
// one operation of `target`.
SceneObject& menuPanel(SceneObject& parent, std::string name, bool shown);
Text& menuLabel(SceneObject& parent, std::string name, std::string text);
Button& menuButton(SceneObject& parent, std::string name, std::string caption, Behaviour& target,
                   std::string operation, std::optional<int> argument = {});

// Objects a list field references are named after the field and the index ("levels[3]").
std::string menuEntryName(std::string_view field, int index);

}  // namespace bd
