#pragma once

#include <vector>

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"

namespace bd {

class SceneObject;

// The level selection of the main menu. It also holds the two level indices that every
// scene reads: they live for one run of the app, start at 0 and keep their values across
// scene loads until a level is chosen or the next level follows.
class LevelManager : public Behaviour {
  public:
    // City level index, 0-based.
    static int levelNo;
    // Off-road level index, 0-based.
    static int levelNoTwo;

    // Level buttons that completing a level opens: entry k is opened by completing level k,
    // and its first child is its lock cover. The same for off-road mode.
    std::vector<SceneObject*> levels, levelsTwo;
    // Completion marks: entry k is shown once level k is completed.
    std::vector<SceneObject*> select, selectTwo;
    SceneObject* loadingPanel = nullptr;
    SceneObject* levelPanel = nullptr;
    SceneObject* levelPanelTwo = nullptr;
    SceneObject* weatherPanel = nullptr;

    // The unlock pass, once, with the "Mode" stored when the menu starts.
    void onStart() override;

    void SelectLevel(int Level);
    void SelectLevelTwo(int Level);
    void LevelBack();
    void LevelBackTwo();

    // Covers the screen and moves to character selection 8 s of game time later.
    Sequence DelayLoading();

    const TypeInfo& typeInfo() const override;

  private:
    void unlock(const std::vector<SceneObject*>& buttons, const char* buttonsField,
                std::string (*unlockKey)(int), const std::vector<SceneObject*>& marks,
                const char* marksField, std::string (*markKey)(int));
    void show(SceneObject* object, bool shown, const char* field);

    MissingRefs missing_{"LevelManager"};
};

}  // namespace bd
