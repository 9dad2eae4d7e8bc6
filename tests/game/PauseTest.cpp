/*
 * Exercises the gameplay scene's GameManager from the outside: pausing, resuming, restarting,
 * horns, controls, mirrors, music, bus paint and headlights. Options starts the scene, with a mode
 * stored beforehand where a test needs one, and the test then calls the manager's operations
 * directly and reads the result from its public objects, the saved keys or the engine clock. Tests
 * that walk a table build a fresh run for every row, so no state leaks from one case to the next.
 * Operations that work behind the loading cover need run.seconds to carry the game past the eighth
 * second before their effect can be checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Scripts/BackGroundMusic.h"
#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/MobileControl.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/media/Material.h"
#include "platform/media/SoundSource.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// The gameplay scene with no mode stored, so no intro runs beside what a test presses.
class Options : public GamePlayRun {
  public:
    // The mode goes into the store before startGamePlay, so the scene finds it there as it starts.
    // Left out, the key is not written at all, which is a different case from any stored mode. The
    // single frame lets the scene take its first step before a test presses anything.
    explicit Options(std::optional<int> gameMode = std::nullopt) {
        if (gameMode) store().setInt(keys::Mode, *gameMode);
        startGamePlay();
        host.runFrames(1);
    }
    float timeScale() { return engine.clock().timeScale(); }
    SoundSource& menuMusic() { return *BackGroundMusic::Instance()->Sound; }
};

// The driving UI is hidden beforehand so that finding it active at the end shows the pause itself
// brought it back. The clock keeps running at 1 under the cover and drops to 0 only once the menu
// is up.
TEST(PauseTest, thePauseMenuComesUpAfterEightSecondsOfCoverAndTheGameThenStands) {
    Options run(mode::City);
    GameManager& gm = run.gm();
    gm.BgOne->play();
    gm.kivoUI->setActive(false);
    gm.PauseGame();
    EXPECT_TRUE(run.menuMusic().isPlaying());
    EXPECT_FALSE(gm.BgOne->isPlaying());
    EXPECT_TRUE(gm.loadingPanel->activeSelf());
    // 7.98 s and then 0.04 s more make 8.02 s, so the two groups of checks stand 0.02 s either
    // side of the eighth second.
    run.seconds(7.98);
    EXPECT_FALSE(gm.pausePanel->activeSelf());
    EXPECT_EQ(run.timeScale(), 1.0f);
    run.seconds(0.04);
    EXPECT_FALSE(gm.loadingPanel->activeSelf());
    EXPECT_TRUE(gm.pausePanel->activeSelf());
    EXPECT_TRUE(gm.kivoUI->activeSelf());
    EXPECT_EQ(run.timeScale(), 0.0f);
}

// Resuming silences the menu music and runs the clock again but does not start BG, although it was
// playing before the pause. It takes SoundOn to bring it back.
TEST(PauseTest, resumingLeavesTheModeMusicOffUntilSoundOn) {
    Options run(mode::OffRoad);
    GameManager& gm = run.gm();
    gm.BG->play();
    gm.PauseGame();
    run.seconds(8.1);
    gm.ResumeGame();
    EXPECT_FALSE(run.menuMusic().isPlaying());
    EXPECT_FALSE(gm.pausePanel->activeSelf());
    EXPECT_TRUE(gm.kivoUI->activeSelf());
    EXPECT_EQ(run.timeScale(), 1.0f);
    EXPECT_FALSE(gm.BG->isPlaying());
    gm.SoundOn();
    EXPECT_TRUE(gm.BG->isPlaying());
}

// Both operations are called by name, so one body serves the two. The ASSERT on a time scale of 0
// matters: without a clock that really stands, the later check for 1 would prove nothing.
TEST(PauseTest, homeAndRestartFromThePausedGameRunTheClockAgain) {
    for (const char* op : {"Home", "RestartGame"}) {
        SCOPED_TRACE(op);
        Options run(mode::City);
        GameManager& gm = run.gm();
        gm.PauseGame();
        run.seconds(8.1);
        ASSERT_EQ(run.timeScale(), 0.0f);
        gm.callOperation(op);
        EXPECT_EQ(run.timeScale(), 1.0f);
        EXPECT_TRUE(gm.loadingPanel->activeSelf());
    }
}

// The handle turns false when its object is destroyed, so it tells the old controller from the
// reloaded one. At 7.98 s it must still lead to the current controller; at 8.02 s it must be empty
// while run.gm() finds a new one, whose loading cover is down.
TEST(PauseTest, restartReloadsTheSceneAfterEightSeconds) {
    Options run(mode::City);
    // By handle, not address: the reloaded controller may well reuse the old one's memory.
    const Handle<GameManager> before = run.gm().handleAs<GameManager>();
    run.gm().RestartGame();
    run.seconds(7.98);
    ASSERT_TRUE(before);
    EXPECT_EQ(&run.gm(), before.get());
    run.seconds(0.04);
    EXPECT_FALSE(before) << "the old controller is still loaded";
    EXPECT_NO_THROW(run.gm());
    EXPECT_FALSE(run.gm().loadingPanel->activeSelf());
}

// Horn 1 is already sounding in every case and is never the one asked for, so it must always fall
// silent. Indices -1 and 3 lie outside the list: they still stop horn 1 but start nothing.
TEST(PauseTest, aHornStopsEveryHornAndPlaysItsOwnIfThereIsOne) {
    struct Case {
        int index;
        std::optional<std::size_t> plays;
    };
    const Case cases[] = {{0, 0}, {2, 2}, {-1, std::nullopt}, {3, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Options run;
        GameManager& gm = run.gm();
        gm.horns[1]->play();
        gm.PlayHorn(c.index);
        // An empty optional equals no index, so for -1 and 3 the comparison is false for every
        // horn and all are expected silent. For index 2 it is true only at h = 2.
        for (std::size_t h = 0; h < gm.horns.size(); ++h)
            EXPECT_EQ(gm.horns[h]->isPlaying(), c.plays == h) << "horn " << h;
    }
}

// Only a saved steering wheel, or nothing saved, turns to buttons. Any other value, tilt and the
// unknown 7 included, turns to the wheel. The new mode must reach both the store and the vehicle
// kit, while the on-screen widgets stay as they were.
TEST(PauseTest, theControlToggleGoesBetweenWheelAndButtonsAndLeavesTheWidgets) {
    struct Case {
        std::optional<int> saved;
        int written;
        MobileControlMode kit;
    };
    const Case cases[] = {
        {std::nullopt, control::TouchButtons, MobileControlMode::TouchScreen},
        {control::SteeringWheel, control::TouchButtons, MobileControlMode::TouchScreen},
        {control::TouchButtons, control::SteeringWheel, MobileControlMode::SteeringWheel},
        {control::Tilt, control::SteeringWheel, MobileControlMode::SteeringWheel},
        {7, control::SteeringWheel, MobileControlMode::SteeringWheel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or(-1));
        Options run;
        GameManager& gm = run.gm();
        // The widgets as the scene start left them (steering wheel); the stored mode is
        // changed afterwards, as the settings could have.
        if (c.saved) run.store().setInt(keys::MyControl, *c.saved);
        gm.ControlChang();
        EXPECT_EQ(run.store().getInt(keys::MyControl, -1), c.written);
        EXPECT_EQ(run.engine.service<VehicleKit>().mobileControl(), c.kit);
        EXPECT_TRUE(gm.steer->activeSelf());
        EXPECT_FALSE(gm.arrow->activeSelf());
        EXPECT_FALSE(gm.tilt->activeSelf());
    }
}

TEST(PauseTest, eachMirrorTogglesTheDrivenBussView) {
    // Pointers to members let one body test three mirrors: the operation to press, the flag it
    // flips and the list of views it switches, which is indexed by bus.
    struct Case {
        void (GameManager::*op)();
        bool GameManager::*flag;
        std::vector<SceneObject*> GameManager::*views;
    };
    const Case cases[] = {
        {&GameManager::LeftMirror, &GameManager::LeftActive, &GameManager::leftMirror},
        {&GameManager::RightMirror, &GameManager::RightActive, &GameManager::rigthMirror},
        {&GameManager::InteriorMiror, &GameManager::MirrorActive, &GameManager::interorMirror},
    };
    for (const Case& c : cases) {
        Options run;
        GameManager& gm = run.gm();
        // With bus 2 driven, only entry 2 of the list may change, so entry 0 is checked to stay
        // hidden. The second press must undo both the flag and the view.
        gm.vihcleIndex = 2;
        (gm.*c.op)();
        EXPECT_TRUE(gm.*c.flag);
        EXPECT_TRUE((gm.*c.views)[2]->activeSelf());
        EXPECT_FALSE((gm.*c.views)[0]->activeSelf());
        (gm.*c.op)();
        EXPECT_FALSE(gm.*c.flag);
        EXPECT_FALSE((gm.*c.views)[2]->activeSelf());
    }
}

// An index of -1 must leave the flag alone as well as the views; otherwise the next press would
// count as switching off. The same call with bus 1 then works as a first press.
TEST(PauseTest, aMirrorWithNoBusChosenChangesNothing) {
    Options run;
    GameManager& gm = run.gm();
    gm.vihcleIndex = -1;
    gm.LeftMirror();
    EXPECT_FALSE(gm.LeftActive);
    gm.vihcleIndex = 1;
    gm.LeftMirror();
    EXPECT_TRUE(gm.leftMirror[1]->activeSelf());
}

// After a second of play, a position under 0.1 shows that the first SoundOn started the track
// over. Another second later the position is past 0.9, so the second SoundOn did not rewind it.
// SoundOff clears the flag, after which SoundOn plays again.
TEST(PauseTest, soundOnStartsTheModesMusicFromItsStartOncePerSoundOff) {
    Options run(mode::City);
    GameManager& gm = run.gm();
    gm.BgOne->play();
    run.seconds(1);
    gm.SoundOn();
    EXPECT_LT(gm.BgOne->time(), 0.1);
    run.seconds(1);
    gm.SoundOn();
    EXPECT_GT(gm.BgOne->time(), 0.9);
    gm.SoundOff();
    EXPECT_FALSE(gm.BgOne->isPlaying());
    EXPECT_FALSE(gm.sound);
    gm.SoundOn();
    EXPECT_TRUE(gm.BgOne->isPlaying());
    EXPECT_FALSE(gm.BG->isPlaying());
}

// The sound flag still changes with no mode stored, but neither track is touched: BgOne is not
// started, and BG, begun by hand, plays on through SoundOff.
TEST(PauseTest, withNoModeTheMusicSwitchTouchesNoMusic) {
    Options run;
    GameManager& gm = run.gm();
    gm.BG->play();
    gm.SoundOn();
    EXPECT_TRUE(gm.sound);
    EXPECT_FALSE(gm.BgOne->isPlaying());
    gm.SoundOff();
    EXPECT_TRUE(gm.BG->isPlaying());
}

// Each bus has its own operation, material and texture list, and an index outside the list must
// keep the paint already on.
TEST(PauseTest, paintTakesATextureOfItsOwnBusOnlyWithinTheList) {
    struct Case {
        void (GameManager::*op)(int);
        Material* GameManager::*material;
        std::vector<std::shared_ptr<Texture>> GameManager::*textures;
    };
    const Case cases[] = {
        {&GameManager::ChangeTexture, &GameManager::carOneMaterial, &GameManager::carOneTextures},
        {&GameManager::ChangeCarTwoTextures, &GameManager::carTwoMaterial,
         &GameManager::carTwoTextures},
        {&GameManager::ChangeCarThreeTextures, &GameManager::carThreeMaterial,
         &GameManager::carThreeTextures},
        {&GameManager::ChangeCarFourTextures, &GameManager::carFourMaterial,
         &GameManager::carFourTextures},
    };
    for (const Case& c : cases) {
        Options run;
        GameManager& gm = run.gm();
        const auto& textures = gm.*c.textures;
        Material& material = *(gm.*c.material);
        (gm.*c.op)(2);
        EXPECT_EQ(material.mainTexture, textures[2]);
        // The nearest indices outside at both ends: one below the first texture and one past the
        // last.
        for (int outside : {-1, static_cast<int>(textures.size())}) {
            (gm.*c.op)(outside);
            EXPECT_EQ(material.mainTexture, textures[2]);
        }
        // Car one must still wear texture 0 unless it is the bus being painted. For car two the
        // right side is true and texture 0 is expected; for car one it is false, as texture 2 is
        // on by now.
        EXPECT_EQ(gm.carOneMaterial->mainTexture == gm.carOneTextures[0],
                  c.material != &GameManager::carOneMaterial);
    }
}

// With no bus active, HeadLightOn must not even set its flag, or the flag would claim lights that
// no bus shows.
TEST(PauseTest, headlightsNeedTheActivePlayerBus) {
    Options run;
    GameManager& gm = run.gm();
    gm.HeadLightOn();
    EXPECT_FALSE(gm.isHeadlightOn);

    gm.kivoCars[1]->setActive(true);
    run.seconds(0.1);
    auto& bus = *gm.kivoCars[1]->getComponent<VehicleController>();
    // Switched off first, so the checks that follow show what HeadLightOn did whatever lights the
    // bus began with. Low and high beams go on and off together.
    gm.HeadLightOff();
    gm.HeadLightOn();
    EXPECT_TRUE(gm.isHeadlightOn);
    EXPECT_TRUE(bus.lowBeamHeadlightsOn());
    EXPECT_TRUE(bus.highBeamHeadlightsOn());
    gm.HeadLightOff();
    EXPECT_FALSE(gm.isHeadlightOn);
    EXPECT_FALSE(bus.lowBeamHeadlightsOn());
    EXPECT_FALSE(bus.highBeamHeadlightsOn());
}

}  // namespace
}  // namespace bd::test
