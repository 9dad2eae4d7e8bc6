#include "Scripts/LevelManager.h"

#include <string>

#include "Scripts/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"

namespace bd {

int LevelManager::levelNo = 0;
int LevelManager::levelNoTwo = 0;

namespace {
const RunReset resetLevels([] {
    LevelManager::levelNo = 0;
    LevelManager::levelNoTwo = 0;
});
}  // namespace

// The screen stays awake and the clock runs from here on, in this scene and the later ones:
// the menu's covers wait in game time, and a game left paused must not freeze them.
void LevelManager::onStart() {
    engine().application().setScreenNeverSleeps(true);
    engine().clock().setTimeScale(1);
    const int saved = prefs(engine()).getInt(keys::Mode, 0);
    if (saved == mode::City) {
        unlock(levels, "levels", keys::currentLevel, select, "select", keys::select);
    } else if (saved == mode::OffRoad) {
        unlock(levelsTwo, "levelsTwo", keys::currentLevelTwo, selectTwo, "selectTwo",
               keys::selectTwo);
    }
}

// Only unlocks and shows: a level once opened stays open, and what the keys do not open
// stays as the scene has it.
void LevelManager::unlock(const std::vector<SceneObject*>& buttons, const char* buttonsField,
                          std::string (*unlockKey)(int), const std::vector<SceneObject*>& marks,
                          const char* marksField, std::string (*markKey)(int)) {
    const PreferenceStore& store = prefs(engine());
    for (int k = 0; k < static_cast<int>(buttons.size()); ++k) {
        if (store.getInt(unlockKey(k), 0) != 1) continue;
        SceneObject* entry = missing_.entry(buttons, k, buttonsField);
        if (!entry) continue;
        const std::string name = std::string(buttonsField) + "[" + std::to_string(k) + "]";
        if (auto* button = entry->getComponent<Button>(); missing_.has(button, name + " button"))
            button->interactable = true;
        if (SceneObject* cover = entry->child(0); missing_.has(cover, name + " lock cover"))
            cover->setActive(false);
    }
    for (int k = 0; k < static_cast<int>(marks.size()); ++k) {
        if (store.getInt(markKey(k), 0) != 1) continue;
        if (SceneObject* mark = missing_.entry(marks, k, marksField)) mark->setActive(true);
    }
}

void LevelManager::show(SceneObject* object, bool shown, const char* field) {
    if (missing_.has(object, field)) object->setActive(shown);
}

// Nothing stops a second choice while the cover is up: it runs a sequence of its own,
// which sets its own level and loads the same scene.
void LevelManager::SelectLevel(int Level) {
    levelNo = Level;
    startSequence(DelayLoading());
}

void LevelManager::SelectLevelTwo(int Level) {
    levelNoTwo = Level;
    startSequence(DelayLoading());
}

void LevelManager::LevelBack() {
    show(levelPanel, false, "levelPanel");
    show(weatherPanel, true, "weatherPanel");
}

void LevelManager::LevelBackTwo() {
    show(levelPanelTwo, false, "levelPanelTwo");
    show(weatherPanel, true, "weatherPanel");
}

Sequence LevelManager::DelayLoading() {
    show(loadingPanel, true, "loadingPanel");
    co_await WaitForSeconds{5};
    co_await WaitForSeconds{3};
    engine().scenes().loadScene("CharachterSelection");
}

const TypeInfo& LevelManager::typeInfo() const {
    static const TypeInfo info = [] {
        TypeInfo t = TypeBuilder<LevelManager>("LevelManager")
                         .op("SelectLevel", &LevelManager::SelectLevel)
                         .op("SelectLevelTwo", &LevelManager::SelectLevelTwo)
                         .op("LevelBack", &LevelManager::LevelBack)
                         .op("LevelBackTwo", &LevelManager::LevelBackTwo)
                         .field("levels", &LevelManager::levels)
                         .field("levelsTwo", &LevelManager::levelsTwo)
                         .field("select", &LevelManager::select)
                         .field("selectTwo", &LevelManager::selectTwo)
                         .field("loadingPanel", &LevelManager::loadingPanel)
                         .field("levelPanel", &LevelManager::levelPanel)
                         .field("levelPanelTwo", &LevelManager::levelPanelTwo)
                         .field("weatherPanel", &LevelManager::weatherPanel)
                         .build();
        // The indices are process-wide; the registry reaches them through any instance.
        t.addField({"levelNo", [](const Behaviour&) { return std::to_string(levelNo); },
                    [](Behaviour&, std::string_view text, const FieldContext& ctx) {
                        return FieldCodec<int>::fromText(text, levelNo, ctx);
                    }});
        t.addField({"levelNoTwo", [](const Behaviour&) { return std::to_string(levelNoTwo); },
                    [](Behaviour&, std::string_view text, const FieldContext& ctx) {
                        return FieldCodec<int>::fromText(text, levelNoTwo, ctx);
                    }});
        return t;
    }();
    return info;
}

}  // namespace bd
