#include <string>

#include "Scripts/LevelManager.h"
#include "Scripts/MainMenuManager.h"
#include "Scripts/SavedKeys.h"
#include "content/MainMenuParts.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The two level lists. Completing level k writes the keys of k, and the button those keys
// open is the one of level k + 1: so entry k of `levels` is the button of level k + 1, and
// the first level's button, open from the start, is in no list. Entry k of `select` is the
// completion mark on level k's button.

namespace bd {

namespace {

struct LevelList {
    const char* panelField;
    const char* firstName;
    const char* buttonsField;
    const char* marksField;
    const char* selectOperation;
    const char* backOperation;
    int count;
};

SceneObject& buildList(MainMenuBuild& build, const LevelList& list,
                       std::vector<SceneObject*>& buttons, std::vector<SceneObject*>& marks) {
    LevelManager& levels = build.levels;
    SceneObject& panel = menuPanel(build.canvas, list.panelField, false);
    menuLabel(panel, "Title", "Choose a level");
    for (int level = 0; level < list.count; ++level) {
        const std::string caption = "Level " + std::to_string(level + 1);
        const std::string name =
            level == 0 ? list.firstName : menuEntryName(list.buttonsField, level - 1);
        Button& button = menuButton(panel, name, caption, levels, list.selectOperation, level);
        SceneObject& entry = button.object();
        if (level > 0) {
            // Locked as built: not pressable, its cover over it.
            button.interactable = false;
            entry.addChild("Lock").addComponent<Text>("Locked");
            buttons.push_back(&entry);
        }
        SceneObject& mark = entry.addChild(menuEntryName(list.marksField, level));
        mark.addComponent<Text>("Done");
        mark.setActive(false);
        marks.push_back(&mark);
    }
    menuButton(panel, list.backOperation, "Back", levels, list.backOperation);
    return panel;
}

}  // namespace

void buildLevelPanels(MainMenuBuild& build) {
    LevelManager& levels = build.levels;
    SceneObject& city = buildList(
        build,
        {"levelPanel", "FirstLevel", "levels", "select", "SelectLevel", "LevelBack", kCityLevels},
        levels.levels, levels.select);
    SceneObject& offRoad = buildList(build,
                                     {"levelPanelTwo", "FirstLevelTwo", "levelsTwo", "selectTwo",
                                      "SelectLevelTwo", "LevelBackTwo", kOffRoadLevels},
                                     levels.levelsTwo, levels.selectTwo);
    levels.levelPanel = build.menu.levelPanel = &city;
    levels.levelPanelTwo = build.menu.levelPanelTwo = &offRoad;
}

}  // namespace bd
