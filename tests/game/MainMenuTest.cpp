/*
 * Checks the main menu from its saved state to what the player sees. Most tests fill the store,
 * start the menu through MainMenuRun, and then compare panels, labels, kits and stored values. The
 * order matters: the start-up hooks read the store, so values written after startMenu would come
 * too late for them. The cover tests go on to advance frames or game time, because those panels
 * change only after a wait. The last test builds the manager alone, without its references, to see
 * that each step still stores its value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/BackGroundMusic.h"
#include "Scripts/MainMenuManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/kits/TrafficKit.h"
#include "platform/kits/VehicleKit.h"
#include "platform/media/SoundSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/game/MainMenuFixture.h"

namespace bd::test {
namespace {

// The value is multiplied by 100 in single precision and then rounded: 0.125 gives 12.5 and goes
// down to the even 12, 0.375 gives 37.5 and goes up to the even 38. Values that are not finite
// become "0%".
TEST(ProgressPercentText, RoundsTheHundredfoldToTheNearestWholeWithTiesToEven) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0%"},
        {0.1f + 0.1f + 0.1f, "30%"},  // three completions, as stored
        {0.7000000477f, "70%"},
        {1.0f, "100%"},
        {0.125f, "12%"},
        {0.375f, "38%"},
        {0.625f, "62%"},
        {0.005f, "0%"},
        {-0.125f, "-12%"},
        {-0.375f, "-38%"},
        {-0.004f, "0%"},  // no "-0%"
        {2.5f, "250%"},
        {3e9f, "299999985664%"},  // the single-precision product, beyond 32 bits, in full
        {std::numeric_limits<float>::quiet_NaN(), "0%"},
        {std::numeric_limits<float>::infinity(), "0%"},
    };
    for (const Case& c : cases) EXPECT_EQ(progressPercentText(c.value), c.text) << c.value;
}

// An empty optional means that the key is not stored at all, which differs from a stored 0. The
// cases fill the fields by position, so a new field has to be added to each row at the same place.
struct Arrival {
    const char* name;
    std::optional<int> charachterBack, profile, mode;
    bool profileSaved, privacySeen;
    // Expected afterwards.
    bool levelPanel, levelPanelTwo, profilePanel, mainMenu, privacyPanel;
    // Read back with 0 as the default, so a 0 here stands for a cleared key as well as for one
    // that was not stored.
    int charachterBackAfter, profileAfter;
};

// A charachterBack of 1 opens the level panel of the stored mode, with levelPanelTwo when no mode
// is stored; otherwise a profile of 1 opens the main menu, and anything else the profile panel. An
// unsaved profile brings up the profile panel on top of these. Only the flag that was acted on is
// cleared: with both set, profile stays 1 for the next arrival, and a flag of 2 is left alone.
TEST(MainMenuArrival, EachArrivalShowsItsEntryPanel) {
    const Arrival cases[] = {
        {"very first run", {}, {}, {}, false, false, false, false, true, false, true, 0, 0},
        {"later app start", {}, {}, {}, true, true, false, false, true, false, false, 0, 0},
        {"back in city mode", 1, {}, 1, true, true, true, false, false, false, false, 0, 0},
        {"back in off-road mode", 1, {}, 2, true, true, false, true, false, false, false, 0, 0},
        {"back, no mode stored", 1, {}, {}, true, true, false, true, false, false, false, 0, 0},
        {"back, no profile saved", 1, {}, 1, false, true, true, false, true, false, false, 0, 0},
        {"home from gameplay", {}, 1, 1, true, true, false, false, false, true, false, 0, 0},
        {"home, no profile saved", {}, 1, 1, false, true, false, false, true, true, false, 0, 0},
        {"both flags: back wins", 1, 1, 1, true, true, true, false, false, false, false, 0, 1},
        {"flag of another value", 2, 2, 1, true, true, false, false, true, false, false, 2, 2},
    };
    for (const Arrival& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case starts with a new store, so no key leaks from one arrival into
        // the next.
        MainMenuRun run;
        if (c.charachterBack) run.store().setInt(keys::CharachterBack, *c.charachterBack);
        if (c.profile) run.store().setInt(keys::Profile, *c.profile);
        if (c.mode) run.store().setInt(keys::Mode, *c.mode);
        if (c.profileSaved) run.store().setInt(keys::ProSave, 1);
        if (c.privacySeen) run.store().setInt(keys::Privacy, 1);
        run.startMenu();
        EXPECT_EQ(run.shown("levelPanel"), c.levelPanel);
        EXPECT_EQ(run.shown("levelPanelTwo"), c.levelPanelTwo);
        EXPECT_EQ(run.shown("ProfilePanel"), c.profilePanel);
        EXPECT_EQ(run.shown("MainMenuPannel"), c.mainMenu);
        EXPECT_EQ(run.shown("privacyPannel"), c.privacyPanel);
        EXPECT_EQ(run.store().getInt(keys::CharachterBack, 0), c.charachterBackAfter);
        EXPECT_EQ(run.store().getInt(keys::Profile, 0), c.profileAfter);
        // Holds for all the cases: the first run shows the privacy panel and also marks it as seen
        // during start-up.
        EXPECT_EQ(run.store().getInt(keys::Privacy, 0), 1);
    }
}

TEST(MainMenuStartUp, AppliesTheSavedControlModeAndRewritesAnUnknownOneAsTilt) {
    struct Case {
        std::optional<int> stored;
        int rewritten;
        MobileControlMode kit;
        const char* marker;
    };
    // An absent key counts as 0 and is written as such, while an unknown value such as 7 or -1 is
    // replaced by 2. The store, the kit and the marker have to agree afterwards.
    const Case cases[] = {
        {{}, 0, MobileControlMode::SteeringWheel, "steer"},
        {0, 0, MobileControlMode::SteeringWheel, "steer"},
        {1, 1, MobileControlMode::TouchScreen, "arrow"},
        {2, 2, MobileControlMode::Gyro, "tilt"},
        {7, 2, MobileControlMode::Gyro, "tilt"},
        {-1, 2, MobileControlMode::Gyro, "tilt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-99));
        MainMenuRun run;
        if (c.stored) run.store().setInt(keys::MyControl, *c.stored);
        // No case expects Joystick, so a start-up that forgot to set the kit would be noticed.
        run.engine.service<VehicleKit>().setMobileControl(MobileControlMode::Joystick);
        run.startMenu();
        EXPECT_EQ(run.store().getInt(keys::MyControl, -99), c.rewritten);
        EXPECT_EQ(run.engine.service<VehicleKit>().mobileControl(), c.kit);
        // Exactly one marker may be visible, so the two others are checked for being hidden.
        for (const char* marker : {"steer", "arrow", "tilt"})
            EXPECT_EQ(run.shown(marker), std::string(marker) == c.marker) << marker;
    }
}

// The driving options beside the settings: stored ones are in force from the menu's start,
// and a change is in force and stored at once; a stored value out of range is kept in it.
TEST(MainMenuDrivingOptions, StoredOptionsApplyAtStartAndAChangeIsKeptAtOnce) {
    struct Case {
        std::optional<float> feel;
        std::optional<int> traffic;
        float sensitivity;
        bool trafficOn;
        const char* label;
    };
    // Without stored options the menu starts at 0.35 with traffic on. The stored 5.0 is limited to
    // 1.0, and the kit and the slider both have to show the limited value.
    const Case cases[] = {
        {{}, {}, 0.35f, true, "Traffic: on"},
        {0.8f, 0, 0.8f, false, "Traffic: off"},
        {5.0f, 1, 1.0f, true, "Traffic: on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MainMenuRun run;
        if (c.feel) run.store().setFloat(keys::SteeringFeel, *c.feel);
        if (c.traffic) run.store().setInt(keys::Traffic, *c.traffic);
        run.startMenu();
        EXPECT_FLOAT_EQ(run.engine.service<VehicleKit>().steeringSensitivity(), c.sensitivity);
        EXPECT_EQ(run.engine.service<TrafficKit>().enabled(), c.trafficOn);
        auto* label = run.named("TrafficButton").getComponent<Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.label);
        auto* slider = run.named("SteeringFeel").getComponent<Slider>();
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->value, c.sensitivity);

        // The player's changes.
        run.named("settingPanel").setActive(true);
        // The button toggles, so the expected state below is the reverse of the one at start, in
        // the kit, the store and the label.
        run.named("TrafficButton").getComponent<Button>()->press();
        EXPECT_EQ(run.engine.service<TrafficKit>().enabled(), !c.trafficOn);
        EXPECT_EQ(run.store().getInt(keys::Traffic, -1), c.trafficOn ? 0 : 1);
        EXPECT_EQ(label->text(), c.trafficOn ? "Traffic: off" : "Traffic: on");
        slider->value = 0.2f;
        // No frame runs after the slider is set, so the kit and the store have to be updated by
        // the assignment itself.
        EXPECT_FLOAT_EQ(run.engine.service<VehicleKit>().steeringSensitivity(), 0.2f);
        EXPECT_FLOAT_EQ(run.store().getFloat(keys::SteeringFeel, -1), 0.2f);
    }
}

TEST(MainMenuStartUp, TurnsTheSoundOnUntilThePlayerHasSwitchedItOff) {
    struct Case {
        std::optional<int> music, sound;
        int soundAfter;
        bool playing;
        bool soundOnShown, soundOffShown;  // as the scene has them when untouched
    };
    // With music absent or 0, sound is forced to 1 and plays. With music at 1 the stored sound
    // decides: 1 plays, 0 is silent, and 5 is neither changed nor acted on.
    const Case cases[] = {
        {{}, {}, 1, true, false, true},  {0, 0, 1, true, false, true},
        {1, 0, 0, false, true, false},   {1, 1, 1, true, false, true},
        {1, 5, 5, false, false, true},    // left alone: nothing plays, nothing is switched
        {1, {}, -1, false, true, false},  // absent reads as off and stays absent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.music.value_or(-1) << "/" << c.sound.value_or(-1));
        MainMenuRun run;
        if (c.music) run.store().setInt(keys::Music, *c.music);
        if (c.sound) run.store().setInt(keys::Sound, *c.sound);
        run.startMenu();
        // The default of -1 tells an absent key from a stored 0, which the last case depends on.
        EXPECT_EQ(run.store().getInt(keys::Sound, -1), c.soundAfter);
        // The music object is built in the first scene, so it has to outlive the change to the
        // main menu. The check ends the test before a null instance is used.
        ASSERT_NE(BackGroundMusic::Instance(), nullptr);
        EXPECT_EQ(BackGroundMusic::Instance()->Sound->isPlaying(), c.playing);
        EXPECT_EQ(run.shown("soundOn"), c.soundOnShown);
        EXPECT_EQ(run.shown("soundOFF"), c.soundOffShown);
    }
}

TEST(MainMenuStartUp, ShowsBalancesAndTheProgressOfBothModes) {
    MainMenuRun run;
    run.store().setInt(keys::TotalCash, 2500);
    run.store().setInt(keys::Dimond, 15);
    run.store().setFloat(keys::LevelProgress, 0.3f);
    run.store().setFloat(keys::LevelProgressTwo, 0.625f);
    run.startMenu();
    MainMenuManager& menu = run.menu();
    EXPECT_EQ(menu.totalCash, 2500);
    for (Text* label : menu.coinText) EXPECT_EQ(label->text(), "2500");
    for (Text* label : menu.dimondText) EXPECT_EQ(label->text(), "15");
    EXPECT_FLOAT_EQ(menu.progressSlider->value, 0.3f);
    EXPECT_FLOAT_EQ(menu.progressSliderTwo->value, 0.625f);
    EXPECT_EQ(menu.progressText->text(), "30%");
    // 0.625 is 62.5 percent, a tie that goes to the even 62.
    EXPECT_EQ(menu.progressTextTwo->text(), "62%");
}

// The covers wait in game time: 8 s at 60 frames a second is exactly 480 frames, with the
// interstitial asked for at the 240th.
TEST(MainMenuCovers, CoverForEightSecondsAndAskForAnInterstitialHalfway) {
    struct Case {
        const char* operation;
        const char* shownAfter;  // none for the cover with no final step
        const char* stillShown;  // the panel the cover lies over
    };
    const Case cases[] = {
        {"ModeOne", "weatherPanel", nullptr}, {"ModeTwo", "weatherPanel", nullptr},
        {"NightMoon", nullptr, "levelPanel"}, {"Rain", nullptr, "levelPanel"},
        {"Snow", nullptr, "levelPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        MainMenuRun run;
        // With the city mode stored, the weather covers are expected over levelPanel rather than
        // levelPanelTwo.
        run.store().setInt(keys::Mode, mode::City);
        run.startMenu();
        // Only the difference counts, so an interstitial asked for during start-up does not
        // disturb the check.
        const int before = run.interstitialsShown;
        run.menu().callOperation(c.operation);
        EXPECT_TRUE(run.shown("loadingPanel"));
        // The steps of 239, 1, 239 and 1 frames stop just before and just after each event. A wait
        // that is one frame too short or too long therefore fails, at the 240th frame for the
        // interstitial and at the 480th for the end of the cover.
        run.host.runFrames(239);
        EXPECT_EQ(run.interstitialsShown, before);
        run.host.runFrames(1);
        EXPECT_EQ(run.interstitialsShown, before + 1);
        run.host.runFrames(239);
        EXPECT_TRUE(run.shown("loadingPanel"));
        // At frame 479 the next panel must still be hidden, so it may not appear while the cover
        // is up.
        if (c.shownAfter) {
            EXPECT_FALSE(run.shown(c.shownAfter));
        }
        run.host.runFrames(1);
        EXPECT_FALSE(run.shown("loadingPanel"));
        if (c.shownAfter) {
            EXPECT_TRUE(run.shown(c.shownAfter));
        }
        if (c.stillShown) {
            EXPECT_TRUE(run.shown(c.stillShown));
        }
        EXPECT_FALSE(run.shown("modePanel"));
    }
}

TEST(MainMenuCovers, StandStillWhileTheGameIsPaused) {
    MainMenuRun run;
    run.startMenu();
    run.menu().ModeOne();
    run.engine.clock().setTimeScale(0);
    // These 20 s would be enough for two covers, but at scale zero they add nothing to the wait.
    // The whole 8 s are still to come once the scale is back at 1.
    run.host.runSeconds(20);
    EXPECT_TRUE(run.shown("loadingPanel"));
    EXPECT_FALSE(run.shown("weatherPanel"));
    run.engine.clock().setTimeScale(1);
    run.host.runSeconds(8);
    EXPECT_TRUE(run.shown("weatherPanel"));
}

// A menu whose scene set none of its references: each step that needs one is skipped
// with one warning per field, and what the step stores is stored all the same.
TEST(MainMenuBare, MissingReferencesAreWarnedAboutOnceAndSkipped) {
    // A plain GameRun has neither the menu music nor the ad manager of MainMenuRun, so those two
    // instances are missing here as well as the panels.
    GameRun run;
    MainMenuManager* menu = nullptr;
    run.engine.scenes().addToBuild("Bare", [&](Scene& s) {
        // The pointer is filled in while the scene is being built, so the engine has to start
        // before the menu is called.
        menu = &s.createRoot("MainMenuManager").addComponent<MainMenuManager>();
    });
    run.engine.start();
    run.host.runFrames(1);
    menu->ModeTwo();
    menu->Snow();
    menu->SoundOff();
    menu->Touch();
    // Longer than the 8 s of a cover, so the interstitial and the final steps are reached and can
    // give their warnings.
    run.host.runSeconds(9);
    for (const char* field :
         {"'ProfilePanel'", "'modePanel'", "'loadingPanel'", "'weatherPanel'", "'levelPanelTwo'",
          "'progressText'", "'BackGroundMusic.Instance'", "'AdmobAdManager.instance'", "'arrow'"})
        EXPECT_TRUE(run.logged(LogLevel::Warning, std::string("MainMenuManager: ") + field +
                                                      " is not set; the step that needs it is "
                                                      "skipped"))
            << field;
    int loadingWarnings = 0;
    for (const auto& line : run.logLines->lines())
        loadingWarnings += line.text.find("'loadingPanel'") != std::string::npos;
    // ModeTwo and Snow both need the loading panel, so a single warning shows that a field is
    // reported once for the manager and not once per call.
    EXPECT_EQ(loadingWarnings, 1);
    // Each of the four calls stores its choice although the objects it would switch are missing.
    EXPECT_EQ(run.store().getInt(keys::Mode), mode::OffRoad);
    EXPECT_EQ(run.store().getInt(keys::Wather), weather::Snow);
    EXPECT_EQ(run.store().getInt(keys::Sound), 0);
    EXPECT_EQ(run.store().getInt(keys::MyControl), control::TouchButtons);
}

}  // namespace
}  // namespace bd::test
