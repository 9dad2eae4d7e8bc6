/*
 * Checks how the menu turns saved keys into open level buttons and select marks, and how a pressed
 * button becomes the level number the next scene reads. Most tests fill the store first and then
 * start the menu, because the unlocking pass runs at its start. The chosen level lives in static
 * members of LevelManager, one for each mode, so it outlasts the menu scene. The last test builds
 * its own scene with pieces left out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/ui/Button.h"
#include "tests/game/MainMenuFixture.h"

namespace bd::test {
namespace {

// What a list looks like after the pass: for each entry, whether it is open (pressable and
// uncovered), and for each mark whether it shows.
struct ListState {
    // Both vectors run parallel to the lists they were read from, so index i stands for entry i.
    std::vector<bool> open, marked;
};

// Each button object must carry a Button and have its lock cover as first child; both are used
// without a check. If the two disagree the entry is reported and counts as closed.
ListState stateOf(const std::vector<SceneObject*>& buttons,
                  const std::vector<SceneObject*>& marks) {
    ListState s;
    for (SceneObject* b : buttons) {
        const bool pressable = b->getComponent<Button>()->interactable;
        const bool uncovered = !b->child(0)->activeSelf();
        EXPECT_EQ(pressable, uncovered) << b->name();
        s.open.push_back(pressable && uncovered);
    }
    for (SceneObject* m : marks) s.marked.push_back(m->activeSelf());
    return s;
}

// Builds the expected flags from the indices that are on: only(4, {1}) gives false, true, false,
// false. Each index must be below size, as the vector does not check it.
std::vector<bool> only(std::size_t size, std::vector<std::size_t> on) {
    std::vector<bool> v(size, false);
    for (std::size_t i : on) v[i] = true;
    return v;
}

TEST(LevelSelection, UnlocksTheSavedModesLevelsAndLeavesTheOtherModeAlone) {
    struct Case {
        const char* name;
        std::optional<int> mode;
        std::vector<std::string> keysSet;
        std::vector<std::size_t> cityOpen, cityMarked, offRoadOpen, offRoadMarked;
    };
    // Holds keys of both modes at once, so the saved mode alone decides which list changes: mode 1
    // opens city levels 0 and 2, mode 2 opens off-road level 1 and marks 4.
    const std::vector<std::string> both = {"CurrentLevel0", "CurrentLevel2",    "Select0",
                                           "Select2",       "CurrentLevelTwo1", "SelectTwo4"};
    const Case cases[] = {
        {"city", 1, both, {0, 2}, {0, 2}, {}, {}},
        {"off-road", 2, both, {}, {}, {1}, {4}},
        {"no mode yet", {}, both, {}, {}, {}, {}},
        {"mode 0", 0, both, {}, {}, {}, {}},
        {"unknown mode", 3, both, {}, {}, {}, {}},
        {"last city keys", 1, {"CurrentLevel8", "Select9", "CurrentLevel9"}, {8}, {9}, {}, {}},
        {"keys past the lists",
         1,
         {"CurrentLevel10", "Select10", "CurrentLevel12"},
         {},
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainMenuRun run;
        if (c.mode) run.store().setInt(keys::Mode, *c.mode);
        for (const std::string& key : c.keysSet) run.store().setInt(key, 1);
        run.store().setInt("Select1", 2);  // only 1 counts
        run.startMenu();
        LevelManager& lm = run.levels();
        // Each mode has one mark more than it has buttons. That is why "Select9" marks the last
        // city entry while "CurrentLevel9" opens nothing: the buttons end at index 8.
        ASSERT_EQ(lm.levels.size(), 9u);
        ASSERT_EQ(lm.select.size(), 10u);
        ASSERT_EQ(lm.levelsTwo.size(), 4u);
        ASSERT_EQ(lm.selectTwo.size(), 5u);
        const ListState city = stateOf(lm.levels, lm.select);
        const ListState offRoad = stateOf(lm.levelsTwo, lm.selectTwo);
        EXPECT_EQ(city.open, only(9, c.cityOpen));
        EXPECT_EQ(city.marked, only(10, c.cityMarked));
        EXPECT_EQ(offRoad.open, only(4, c.offRoadOpen));
        EXPECT_EQ(offRoad.marked, only(5, c.offRoadMarked));
    }
}

TEST(LevelSelection, EachButtonChoosesItsOwnLevel) {
    MainMenuRun run;
    run.startMenu();
    LevelManager& lm = run.levels();
    for (std::size_t k = 0; k < lm.levels.size(); ++k) {
        const auto& bound = lm.levels[k]->getComponent<Button>()->onClick();
        ASSERT_EQ(bound.size(), 1u);
        EXPECT_EQ(bound[0].operation, "SelectLevel");
        // The list leaves out the first level, which has a button of its own, so button k chooses
        // level k + 1; levelsTwo[2] below likewise chooses 3.
        EXPECT_EQ(bound[0].argument, static_cast<int>(k) + 1);
    }
    run.named("levelPanelTwo").setActive(true);
    run.named("FirstLevelTwo").getComponent<Button>()->press();
    EXPECT_EQ(LevelManager::levelNoTwo, 0);
    // With no mode saved the pass leaves this button locked, so it is opened by hand before the
    // press.
    lm.levelsTwo[2]->getComponent<Button>()->interactable = true;
    lm.levelsTwo[2]->getComponent<Button>()->press();
    EXPECT_EQ(LevelManager::levelNoTwo, 3);
    EXPECT_EQ(LevelManager::levelNo, 0);
}

TEST(LevelSelection, StartKeepsTheScreenAwakeAndTheClockRunning) {
    MainMenuRun run;
    run.engine.start();
    // Stops the clock before the menu is loaded, so the 1.0 expected below can only come from the
    // menu's own start.
    run.engine.clock().setTimeScale(0);
    run.engine.scenes().loadNow(run.engine.scenes().buildIndexOf("MainMenu"));
    run.host.runFrames(1);
    EXPECT_EQ(run.engine.clock().timeScale(), 1.0f);
    EXPECT_TRUE(run.engine.application().screenNeverSleeps());
}

// Nothing keeps a second choice from being made under the cover: the later one's level
// is the one the next scene reads, and the scene is loaded once.
TEST(LevelSelection, ALaterChoiceUnderTheCoverIsTheOneKept) {
    MainMenuRun run;
    run.startMenu();
    int loads = 0;
    // Set after the menu is up, so that the menu's own load is not counted.
    run.engine.setSceneObserver([&](const Scene&) { ++loads; });
    run.levels().SelectLevel(2);
    run.host.runSeconds(3);
    run.levels().SelectLevel(5);
    EXPECT_TRUE(run.shown("loadingPanel"));
    // The first choice was made 3 s earlier, and 300 frames are 5 s more: the scene changes 8 s
    // after the first choice, not after the second.
    run.host.runFrames(299);
    EXPECT_EQ(run.engine.scenes().activeScene()->name(), "MainMenu");
    run.host.runFrames(1);
    EXPECT_EQ(run.engine.scenes().activeScene()->name(), "CharachterSelection");
    // A load timed from the second choice would fall 3 s from here; ten seconds leave room for it
    // to show up in the count.
    run.host.runSeconds(10);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(LevelManager::levelNo, 5);
}

// Entries the scene left incomplete: each missing piece is warned about once and skipped,
// and the rest of the list is still unlocked.
TEST(LevelSelection, IncompleteEntriesAreWarnedAboutAndSkipped) {
    GameRun run;
    LevelManager* lm = nullptr;
    SceneObject* whole = nullptr;
    // The pointers are filled in when the scene is built, so they may be used only after the
    // engine has started.
    run.engine.scenes().addToBuild("Bare", [&](Scene& s) {
        lm = &s.createRoot("LevelManager").addComponent<LevelManager>();
        SceneObject& bare = s.createRoot("bare");  // no button, no lock cover
        whole = &s.createRoot("whole");
        whole->addComponent<Button>().interactable = false;
        whole->addChild("Lock");
        // The complete entry comes last on purpose: it is unlocked only if the pass goes on after
        // the null entry and the bare one.
        lm->levels = {nullptr, &bare, whole};
        lm->select = {nullptr};
    });
    run.store().setInt(keys::Mode, mode::City);
    for (const char* key : {"CurrentLevel0", "CurrentLevel1", "CurrentLevel2", "Select0"})
        run.store().setInt(key, 1);
    run.engine.start();
    run.host.runFrames(1);
    for (const char* text :
         {"LevelManager: 'levels[0]' is not set; the step that needs it is skipped",
          "LevelManager: 'levels[1] button' is not set; the step that needs it is skipped",
          "LevelManager: 'levels[1] lock cover' is not set; the step that needs it is skipped",
          "LevelManager: 'select[0]' is not set; the step that needs it is skipped"})
        EXPECT_TRUE(run.logged(LogLevel::Warning, text)) << text;
    EXPECT_TRUE(whole->getComponent<Button>()->interactable);
    EXPECT_FALSE(whole->child(0)->activeSelf());
    // The panel was never set in this scene, so going back must warn and return rather than use a
    // null pointer.
    lm->LevelBack();
    EXPECT_TRUE(
        run.logged(LogLevel::Warning,
                   "LevelManager: 'levelPanel' is not set; the step that needs it is skipped"));
}

}  // namespace
}  // namespace bd::test
