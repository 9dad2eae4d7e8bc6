/*
 * Starts levels in a simulated run and checks what is switched on after an exact number of frames:
 * the cut-scene entry, skip button, music, walker or bus, cover and driver prompt. Saved values go
 * into the store before the level is started, since the scene start already acts on them. From
 * there time moves only when a test runs frames, 60 to the second, so a change can be pinned to
 * one frame by checking just before and just after it. The later tests cover skipping, the driver
 * change and the order of steps within the start.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/kits/ChaseCamera.h"
#include "platform/media/Camera.h"
#include "platform/media/SoundSource.h"
#include "platform/ui/Button.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// The entries of a cut-scene list switched on now.
std::vector<int> shownEntries(const std::vector<SceneObject*>& entries) {
    // Returns positions in the list rather than objects, so one comparison proves both that the
    // expected entry is on and that the others are off. With entry 3 alone on the result is {3};
    // with nothing on it is empty.
    std::vector<int> on;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->activeSelf()) on.push_back(static_cast<int>(i));
    }
    return on;
}

// The level counts from 0 and is used directly as an index into the per-level lists, so
// walkerAtItsStart may look a position up only for a level that has one.
struct Start {
    int gameMode;
    int level;
};

void startLevel(GamePlayRun& run, Start s) {
    run.startLevel(s.gameMode, s.level);
}

// The order of the conditions matters. The City table also passes levels 10 and -1, for which no
// walker is expected; the null check then ends the expression before the level is used as an
// index, where -1 would turn into a huge one. The positions are compared exactly, so the walker
// must not have moved since it was placed.
bool walkerAtItsStart(GamePlayRun& run, Start s) {
    const auto& points =
        s.gameMode == mode::City ? run.gm().tpsPostions : run.gm().tpsPostionOffRoad;
    SceneObject* walker = run.activeWalker();
    return walker && run.gm().tpsController->activeSelf() &&
           walker->position() == points[static_cast<std::size_t>(s.level)]->position();
}

// Right after the intro hands over: its music on, the skip button gone, the walker or
// the bus placed as the level's kind says.
void expectHandedOver(GamePlayRun& run, Start s, LevelKind kind) {
    GameManager& gm = run.gm();
    const bool city = s.gameMode == mode::City;
    EXPECT_TRUE(shownEntries(city ? gm.cutSceneIntro : gm.cutSceneIntroTwo).empty());
    EXPECT_FALSE(gm.skipButton->activeSelf());
    EXPECT_TRUE((city ? gm.BgOne : gm.BG)->isPlaying());
    EXPECT_FALSE((city ? gm.BG : gm.BgOne)->isPlaying());
    // Comparing with the kind checks both directions: a pick-up level must have its walker in
    // place, and any other kind must not. LevelKind::None therefore expects neither walker nor
    // bus, though the music still has to play.
    EXPECT_EQ(walkerAtItsStart(run, s), kind == LevelKind::PickUp);
    EXPECT_EQ(run.activeBuses().size(), kind == LevelKind::DropOff ? 1u : 0u);
    // Taking the bus shows the driving controls at once.
    EXPECT_EQ(gm.kivoUI->activeSelf(), kind == LevelKind::DropOff);
}

// Level 9 shows the same entry for the same 14.5 s as level 1. Levels 10 and -1 have no cut scene,
// so their case goes straight to the hand-over checks without a frame being run here.
TEST(CityIntro, EachLevelShowsItsCutSceneForItsSecondsThenHandsOver) {
    struct Case {
        int level;
        std::optional<int> entry;
        double seconds;
        LevelKind kind;
    };
    const std::vector<Case> cases = {
        {0, 0, 8, LevelKind::PickUp},     {1, 1, 14.5, LevelKind::DropOff},
        {2, 3, 19, LevelKind::PickUp},    {3, 5, 25.8, LevelKind::DropOff},
        {4, 6, 20, LevelKind::PickUp},    {5, 7, 10, LevelKind::DropOff},
        {6, 8, 17.77, LevelKind::PickUp}, {7, 10, 9, LevelKind::DropOff},
        {8, 11, 10, LevelKind::PickUp},   {9, 1, 14.5, LevelKind::DropOff},
        {10, {}, 0, LevelKind::None},     {-1, {}, 0, LevelKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("city level " + std::to_string(c.level));
        GamePlayRun run;
        startLevel(run, {mode::City, c.level});
        GameManager& gm = run.gm();
        if (c.entry) {
            EXPECT_EQ(shownEntries(gm.cutSceneIntro), std::vector<int>{*c.entry});
            EXPECT_TRUE(gm.skipButton->activeSelf());
            // Stops one frame short of the end: for level 0, 8 s are 480 frames, so 479 run with
            // the entry still on and the music still off. The single frame after that must bring
            // the whole hand-over.
            run.host.runFrames(run.host.framesFor(c.seconds) - 1);
            EXPECT_EQ(shownEntries(gm.cutSceneIntro), std::vector<int>{*c.entry});
            EXPECT_FALSE(gm.BgOne->isPlaying());
            run.host.runFrames(1);
        }
        expectHandedOver(run, {mode::City, c.level}, c.kind);
        // The cover comes up with the hand-over only where there is something to place; levels 10
        // and -1 go without it. Two seconds later it must be gone in either case, and the driving
        // controls must not have changed with it.
        EXPECT_EQ(gm.blackTranstion->activeSelf(), c.kind != LevelKind::None);
        run.seconds(2);
        EXPECT_FALSE(gm.blackTranstion->activeSelf());
        EXPECT_EQ(gm.kivoUI->activeSelf(), c.kind == LevelKind::DropOff);
    }
}

// The saved Intro key is set for levels 0 and 3 only, one with a cut scene and one without, to
// show that having seen the intro changes nothing here.
TEST(OffRoadIntro, EachLevelShowsItsCutSceneThenHandsOver) {
    struct Case {
        int level;
        bool introSeen;
        std::optional<int> entry;  // the one short cut scene
        LevelKind kind;
    };
    const std::vector<Case> cases = {
        {0, true, 1, LevelKind::PickUp},  {1, false, {}, LevelKind::DropOff},
        {2, false, 2, LevelKind::PickUp}, {3, true, {}, LevelKind::DropOff},
        {4, false, 3, LevelKind::PickUp}, {5, false, {}, LevelKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("off-road level " + std::to_string(c.level));
        GamePlayRun run;
        if (c.introSeen) run.store().setInt(keys::Intro, 1);
        startLevel(run, {mode::OffRoad, c.level});
        GameManager& gm = run.gm();
        if (c.entry) {
            EXPECT_EQ(shownEntries(gm.cutSceneIntroTwo), std::vector<int>{*c.entry});
            // The cut scene lasts 10 s, which is 600 frames: the entry is still on after 599 and
            // the hand-over comes with the next.
            run.host.runFrames(599);
            EXPECT_EQ(shownEntries(gm.cutSceneIntroTwo), std::vector<int>{*c.entry});
            run.host.runFrames(1);
        }
        // Levels without a cut scene hand over during scene start.
        expectHandedOver(run, {mode::OffRoad, c.level}, c.kind);
        // Checks that the start neither writes the key when it was absent nor removes it when it
        // was there.
        EXPECT_EQ(run.store().hasKey(keys::Intro), c.introSeen);
        run.seconds(2);
        EXPECT_FALSE(gm.blackTranstion->activeSelf());
        EXPECT_FALSE(gm.driverInstruction->activeSelf());
    }
}

// At a drop-off start the chase camera follows the bus index the scene gave, not the bus
// that is then placed from "SelectedVehicle".
TEST(DropOffStart, TheChaseCameraFollowsTheSceneValueAndTheSavedBusIsPlaced) {
    // The bus saved is 1 in each case, so only the scene's index varies. Indices 2 and 3 expect
    // 13.0 and 12.28, while index 1, the bus really placed, expects 12.4; a camera that followed
    // the saved bus would fail those two. Index -1 names no bus and expects 12.4 as well.
    struct Case {
        int sceneIndex;
        float distance;
    };
    for (const Case& c :
         {Case{0, 12.4f}, Case{1, 12.4f}, Case{2, 13.0f}, Case{3, 12.28f}, Case{-1, 12.4f}}) {
        SCOPED_TRACE("vihcleIndex " + std::to_string(c.sceneIndex));
        GamePlayRun run;
        // The hook has to be installed before startLevel, because it changes the index while the
        // scene's behaviours are being created, ahead of the start that reads it. It sees other
        // behaviours too, hence the cast.
        run.engine.setBeforeCreate([&](Behaviour& b) {
            if (auto* g = dynamic_cast<GameManager*>(&b)) g->vihcleIndex = c.sceneIndex;
        });
        run.store().setInt(keys::SelectedVehicle, 1);
        startLevel(run, {mode::OffRoad, 3});
        GameManager& gm = run.gm();
        const auto* chase = gm.cameraFocus->getComponent<ChaseCamera>();
        EXPECT_FLOAT_EQ(chase->distance, c.distance);
        EXPECT_FLOAT_EQ(chase->height, 2.59f);
        EXPECT_TRUE(gm.kivoCamera->getComponent<Camera>()->isEnabled());
        // By now the scene's index has been replaced with the saved one, which is why the camera
        // distance is the only trace left of it.
        EXPECT_EQ(gm.vihcleIndex, 1);
        EXPECT_EQ(run.activeBuses(), std::vector<int>{1});
        EXPECT_EQ(gm.kivoCars[1]->position(), gm.busPostionTwoOffRoad[3]->position());
        EXPECT_FALSE(gm.dumyBusTwoOffRoad[3]->activeSelf());
        EXPECT_FALSE(gm.tpsController->activeSelf());
    }
}

// The buses are numbered 0 to 3, so 7 is out of range. The warning names 7, which shows that the
// saved value was taken over into vihcleIndex and refused only when the bus was to be placed.
TEST(DropOffStart, ASavedBusOutsideTheFourPlacesNoneAndKeepsTheStoredValue) {
    GamePlayRun run;
    run.store().setInt(keys::SelectedVehicle, 7);
    startLevel(run, {mode::OffRoad, 1});
    EXPECT_TRUE(run.activeBuses().empty());
    EXPECT_EQ(run.store().getInt(keys::SelectedVehicle), 7);
    EXPECT_TRUE(run.logged(LogLevel::Warning,
                           "GameManager: no bus is chosen (vihcleIndex 7); no bus is placed and "
                           "\"SelectedVehicle\" keeps its value"));
}

// City levels 2, 4, 6 and 8 offer a driver change after the start, unless the player
// comes back from one: then the offer is consumed.
TEST(CityIntro, TheDriverChangePromptAndItsPendingFlag) {
    // The table has three groups. With no change pending the four levels show the prompt; with one
    // pending they show none and the flag falls back to 0. The last row holds levels that never
    // offer a change: they show no prompt, and a pending flag stays 1, even at level 12.
    struct Case {
        int level;
        int driver;
        bool promptShown;
        int driverAfter;
    };
    const std::vector<Case> cases = {
        {2, 0, true, 0},  {4, 0, true, 0},  {6, 0, true, 0},  {8, 0, true, 0},
        {2, 1, false, 0}, {4, 1, false, 0}, {6, 1, false, 0}, {8, 1, false, 0},
        {0, 0, false, 0}, {3, 1, false, 1}, {7, 1, false, 1}, {12, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", driver " + std::to_string(c.driver));
        GamePlayRun run;
        run.store().setInt(keys::Driver, c.driver);
        startLevel(run, {mode::City, c.level});
        // Long enough for every cut scene and the 2 s cover after it.
        run.seconds(30);
        // The longest wait is level 3, with 25.8 s of cut scene and 2 s of cover, 27.8 s in all,
        // so after 30 s both values have settled.
        EXPECT_EQ(run.gm().driverInstruction->activeSelf(), c.promptShown);
        EXPECT_EQ(run.store().getInt(keys::Driver), c.driverAfter);
    }
}

TEST(CityIntro, WithADriverChangePendingTheNewWalkerIsPlacedDuringSceneStart) {
    GamePlayRun run;
    run.store().setInt(keys::Driver, 1);
    run.store().setInt(keys::SelectedCharacter, 3);
    startLevel(run, {mode::City, 4});
    // No frame has been run by the test since startLevel, so what is checked from here to the
    // walker's position is the work of the scene start itself.
    EXPECT_TRUE(shownEntries(run.gm().cutSceneIntro).empty());
    EXPECT_FALSE(run.gm().skipButton->activeSelf());
    EXPECT_EQ(run.activeWalker(), run.gm().characters[3]);
    EXPECT_TRUE(walkerAtItsStart(run, {mode::City, 4}));
    // Consumed at the end of the start, 2 s on.
    EXPECT_EQ(run.store().getInt(keys::Driver), 1);
    run.seconds(2);
    EXPECT_EQ(run.store().getInt(keys::Driver), 0);
}

TEST(Skip, HandsOverAtOnceAndTheIntroNeverGoesOn) {
    // The prompt is expected for city levels 2 and 8 only, the two in this table that offer a
    // driver change.
    struct Case {
        Start start;
        LevelKind kind;
        bool prompt;
    };
    const std::vector<Case> cases = {
        {{mode::City, 0}, LevelKind::PickUp, false},
        {{mode::City, 2}, LevelKind::PickUp, true},
        {{mode::City, 8}, LevelKind::PickUp, true},
        {{mode::City, 5}, LevelKind::DropOff, false},
        {{mode::City, 9}, LevelKind::DropOff, false},
        {{mode::OffRoad, 0}, LevelKind::PickUp, false},
        {{mode::OffRoad, 4}, LevelKind::PickUp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.start.gameMode) + " level " +
                     std::to_string(c.start.level));
        GamePlayRun run;
        run.store().setInt(keys::SelectedVehicle, 2);
        startLevel(run, c.start);
        GameManager& gm = run.gm();
        // One second in, each of these cut scenes is still running; the shortest, city level 0,
        // lasts 8 s.
        run.seconds(1);
        gm.skipButton->getComponent<Button>()->press();
        const auto& scenes =
            c.start.gameMode == mode::City ? gm.cutSceneIntro : gm.cutSceneIntroTwo;
        // No frame runs between the press and these checks, so the button's handler itself must do
        // the whole hand-over, prompt included.
        EXPECT_TRUE(shownEntries(scenes).empty());
        EXPECT_FALSE(gm.skipButton->activeSelf());
        EXPECT_TRUE(gm.blackTranstion->activeSelf());
        EXPECT_TRUE((c.start.gameMode == mode::City ? gm.BgOne : gm.BG)->isPlaying());
        EXPECT_EQ(run.activeWalker() != nullptr, c.kind == LevelKind::PickUp);
        EXPECT_EQ(run.activeBuses(),
                  c.kind == LevelKind::DropOff ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(gm.kivoUI->activeSelf(), c.kind == LevelKind::DropOff);
        EXPECT_EQ(gm.driverInstruction->activeSelf(), c.prompt);
        // The cover goes after 2 s; at a drop-off level the bus choice's own later hide
        // finds it gone already.
        run.host.runFrames(119);
        // 2 s are 120 frames: the cover is still up after 119 and goes with the next one.
        EXPECT_TRUE(gm.blackTranstion->activeSelf());
        run.host.runFrames(1);
        EXPECT_FALSE(gm.blackTranstion->activeSelf());
        // The prompt stays up until it is answered, so it has to be dismissed here or the first
        // round of the loop below would fail.
        if (c.prompt) gm.No();
        // Nothing of the stopped intro comes later: no second cover, no prompt again.
        for (int s = 0; s < 60; ++s) {
            run.seconds(1);
            ASSERT_FALSE(gm.blackTranstion->activeSelf()) << s << " s after the cover went";
            ASSERT_FALSE(gm.driverInstruction->activeSelf()) << s << " s after the cover went";
        }
        EXPECT_FALSE(run.store().hasKey(keys::Intro));
    }
}

// Yes leads through the character selection back to the same level: no cut scene, the new
// walker, and the pending change consumed.
TEST(DriverChange, YesComesBackToTheSameLevelWithTheNewDriver) {
    GamePlayRun run;
    startLevel(run, {mode::City, 6});
    // Level 6 needs 17.77 s of cut scene and 2 s of cover before the prompt is sure to be up,
    // 19.77 s together.
    run.seconds(20);
    ASSERT_TRUE(run.gm().driverInstruction->activeSelf());
    run.named("YesButton").getComponent<Button>()->press();
    EXPECT_FALSE(run.gm().driverInstruction->activeSelf());
    EXPECT_TRUE(run.gm().loadingPanel->activeSelf());
    EXPECT_EQ(run.store().getInt(keys::Driver), 1);
    // The loading panel covers the game for 8 s, or 480 frames; the scene must not change before
    // the last of them.
    run.host.runFrames(479);
    EXPECT_EQ(run.engine.scenes().activeScene()->name(), "GamePlay");
    run.host.runFrames(1);
    EXPECT_EQ(run.engine.scenes().activeScene()->name(), "CharachterSelection");

    // Writes the saved choice directly in place of working the selection screen. The level is not
    // set again, so coming back to level 6 rests on what the first start left behind.
    run.store().setInt(keys::SelectedCharacter, 2);
    run.engine.scenes().loadScene("GamePlay");
    run.host.runFrames(1);
    // The manager is fetched anew through run.gm() for each check; a reference taken before the
    // reload would point into the scene that was left.
    EXPECT_TRUE(shownEntries(run.gm().cutSceneIntro).empty());
    EXPECT_EQ(run.activeWalker(), run.gm().characters[2]);
    run.seconds(2);
    EXPECT_FALSE(run.gm().driverInstruction->activeSelf());
    EXPECT_EQ(run.store().getInt(keys::Driver), 0);
}

TEST(DriverChange, NoHidesThePromptAndChangesNothing) {
    GamePlayRun run;
    startLevel(run, {mode::City, 2});
    // 19 s of cut scene and 2 s of cover for level 2.
    run.seconds(21);
    ASSERT_TRUE(run.gm().driverInstruction->activeSelf());
    run.named("NoButton").getComponent<Button>()->press();
    EXPECT_FALSE(run.gm().driverInstruction->activeSelf());
    // Asks for the key's absence rather than the value 0, so a No that saved a 0 would fail too.
    EXPECT_FALSE(run.store().hasKey(keys::Driver));
    // Yes changes the scene after 8 s, so 9 s are enough to show that No has not started the same
    // change.
    run.seconds(9);
    EXPECT_EQ(run.engine.scenes().activeScene()->name(), "GamePlay");
}

// When the intro has no cut scene to show, the walker or the bus is in place before the
// weather preset is applied.
TEST(SceneStart, WithoutACutSceneTheStartIsPlacedBeforeTheWeather) {
    // The placed field names the object whose switching on counts as the placement. For the two
    // off-road drop-offs that is bus 2, the saved one; for city level 0 it is walker 0, as no
    // character is saved, and the pending driver change is what leaves its cut scene out.
    struct Case {
        Start start;
        bool driverPending;
        const char* placed;
    };
    for (const Case& c : {Case{{mode::OffRoad, 1}, false, "kivoCars[2]"},
                          Case{{mode::OffRoad, 3}, false, "kivoCars[2]"},
                          Case{{mode::City, 0}, true, "characters[0]"}}) {
        SCOPED_TRACE(c.placed);
        GamePlayRun run;
        run.store().setInt(keys::SelectedVehicle, 2);
        run.store().setInt(keys::Wather, weather::Snow);
        if (c.driverPending) run.store().setInt(keys::Driver, 1);
        std::vector<std::string> order;
        // The snow preset switches the falling snow on.
        run.engine.setActiveObserver([&](SceneObject& o, bool on) {
            if (on && o.name() == c.placed) order.push_back("placed");
            if (on && o.name() == "SnowFall") order.push_back("weather");
        });
        startLevel(run, c.start);
        EXPECT_EQ(order, (std::vector<std::string>{"placed", "weather"}));
    }
}

}  // namespace
}  // namespace bd::test
