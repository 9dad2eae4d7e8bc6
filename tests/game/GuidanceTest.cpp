/*
 * Checks the spoken and written guidance a bus gives as it enters route markers. A test calls
 * begin to store the mode and level and start the scene, may then replace fields or lines on the
 * GameManager, and calls enter, which passes a marker's collider to BusPlayer::onTriggerEnter. The
 * bus answers through the GameManager's panels, sounds and subtitle text, and running the clock
 * forward shows when panels hide and lines change.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scripts/BusPlayer.h"
#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// The gameplay scene with bus one switched on, so its route guidance has taken the
// controller and the mode, and the markers of the level's route at hand. Markers are
// entered by handing the bus their collider, as the physics step would.
class Guidance : public GamePlayRun {
  public:
    // Mode as stored (none when absent), the level indices of both modes.
    void begin(std::optional<int> gameMode, int level) {
        // The mode has to be stored before the bus is switched on, because the bus reads it once
        // and ignores later changes.
        if (gameMode) store().setInt(keys::Mode, *gameMode);
        // Both static indices are set, so none is left over from an earlier test whichever mode is
        // played.
        LevelManager::levelNo = level;
        LevelManager::levelNoTwo = level;
        startGamePlay();
        host.runFrames(1);
        gm().kivoCars[0]->setActive(true);
        // The bus, switched on just above, needs this frame to find the controller and read the
        // mode before a marker is entered.
        host.runFrames(1);
    }
    BusPlayer& bus() { return *gm().kivoCars[0]->getComponent<BusPlayer>(); }
    // A marker of city level 0's route, whatever the level being played.
    Collider& marker(std::string_view name) {
        // Searched from level 0's root even when another level or mode is played and that root is
        // off, so each case can use the same markers.
        SceneObject* found = gm().levels[0]->findDescendant(name);
        if (!found) throw std::runtime_error("no marker " + std::string(name));
        return *found->getComponent<Collider>();
    }
    // The call reaches the bus even if the marker is switched off, which physics would not do. A
    // test that enters a used marker again therefore switches it back on first.
    void enter(std::string_view name) { bus().onTriggerEnter(marker(name)); }
    bool shown(SceneObject* panel) { return panel->activeSelf(); }

    // Replaces level 0's conversation by lines of these lengths and these subtitles.
    void conversation(const std::vector<double>& lengths, std::vector<std::string> subtitles) {
        // Call this after begin, which loads the controller, and before entering the marker.
        // Lengths are in seconds and fix when each line ends. The two lists may differ in size,
        // and empty ones leave the level without lines.
        SceneObject& holder = named("Conversations");
        gm().levelOne.clear();
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            auto& line = holder.addChild("TestLine" + std::to_string(i))
                             .addComponent<SoundSource>(SoundClip{"Line", lengths[i]});
            gm().levelOne.push_back(&line);
        }
        gm().textOne = std::move(subtitles);
    }
};

// The markers of city level 0 are named after their tag and a count; the road has a
// left and a right corner.
TEST(GuidanceTest, eachInstructionShowsItsPanelPlaysItsLineAndFiresOnce) {
    // Pointers to members let the table be written before any scene exists; each is applied to the
    // controller of that case's run. A null panel means the marker only speaks.
    struct Case {
        const char* marker;
        SceneObject* GameManager::*panel;
        SoundSource* GameManager::*voice;
    };
    const Case cases[] = {
        {"TurnRight0", &GameManager::turnRightUi, &GameManager::turnRight},
        {"TurnLeft0", &GameManager::turnLeftUi, &GameManager::turnLeft},
        {"ReachDestination0", &GameManager::warningUi, &GameManager::reachDestination},
        {"SpeedLimit0", &GameManager::speedUi, &GameManager::speedLimit},
        {"SaveJourney0", nullptr, &GameManager::saveJourney},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        Guidance run;
        run.begin(mode::City, 0);
        GameManager& gm = run.gm();
        // Taken before the entry, which switches the marker off but leaves it in the scene, so the
        // reference can still be checked.
        Collider& collider = run.marker(c.marker);
        run.enter(c.marker);
        if (c.panel) {
            EXPECT_TRUE(run.shown(gm.*c.panel));
        }
        EXPECT_TRUE((gm.*c.voice)->isPlaying());
        EXPECT_FALSE(collider.enabled());
        EXPECT_FALSE(collider.object().activeSelf());
        // Instructions speak without subtitles; that panel belongs to conversations.
        EXPECT_FALSE(run.shown(gm.txt));
    }
}

TEST(GuidanceTest, conversationAndOtherMarkersStayOn) {
    Guidance run;
    run.begin(mode::City, 0);
    Collider& talk = run.marker("Convertion0");
    // The end zone of the level, a trigger that is no instruction and so must not be used up.
    Collider& zone = *run.named("levelEndTriger[0]").getComponent<Collider>();
    run.enter("Convertion0");
    run.bus().onTriggerEnter(zone);
    EXPECT_TRUE(talk.enabled());
    EXPECT_TRUE(talk.object().activeSelf());
    EXPECT_TRUE(zone.enabled());
}

TEST(GuidanceTest, aTurnPanelStaysOneSecondAndTheOthersThree) {
    struct Case {
        const char* marker;
        SceneObject* GameManager::*panel;
        double shownFor;
    };
    const Case cases[] = {
        {"TurnRight0", &GameManager::turnRightUi, 1},
        {"TurnLeft0", &GameManager::turnLeftUi, 1},
        {"ReachDestination0", &GameManager::warningUi, 3},
        {"SpeedLimit0", &GameManager::speedUi, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        Guidance run;
        run.begin(mode::City, 0);
        run.enter(c.marker);
        // The margin of 0.02 is just over one frame at 60 a second: a turn panel is still up at
        // 0.98 and gone by 1.02, the others at 2.98 and 3.02.
        run.seconds(c.shownFor - 0.02);
        EXPECT_TRUE(run.shown(run.gm().*c.panel));
        run.seconds(0.04);
        EXPECT_FALSE(run.shown(run.gm().*c.panel));
    }
}

TEST(GuidanceTest, anEarlierEntryHidesAPanelALaterOneShowed) {
    Guidance run;
    run.begin(mode::City, 0);
    run.enter("TurnRight0");
    run.seconds(0.5);
    run.enter("TurnLeft0");
    // Now at 0.98. The first entry's wait ends at 1.0 and hides both turn panels, although the
    // left one, shown at 0.5, would have had until 1.5 by its own wait.
    run.seconds(0.48);
    EXPECT_TRUE(run.shown(run.gm().turnLeftUi));
    run.seconds(0.04);
    EXPECT_FALSE(run.shown(run.gm().turnLeftUi));
    EXPECT_FALSE(run.shown(run.gm().turnRightUi));
}

TEST(GuidanceTest, anyMarkerStartsAHideSequence) {
    Guidance run;
    run.begin(mode::City, 0);
    // Shown by hand, since the end zone has no panel. Entering it still starts the three-second
    // wait that hides this one.
    run.gm().speedUi->setActive(true);
    run.bus().onTriggerEnter(*run.named("levelEndTriger[0]").getComponent<Collider>());
    run.seconds(3.02);
    EXPECT_FALSE(run.shown(run.gm().speedUi));
}

TEST(GuidanceTest, hidingWaitsStandStillWhileTheGameIsPaused) {
    Guidance run;
    run.begin(mode::City, 0);
    run.enter("TurnRight0");
    // Frames go on for five seconds, but scaled time stands still, so the one-second wait makes no
    // progress until the scale is back at 1.
    run.engine.clock().setTimeScale(0);
    run.seconds(5);
    EXPECT_TRUE(run.shown(run.gm().turnRightUi));
    run.engine.clock().setTimeScale(1);
    run.seconds(1.02);
    EXPECT_FALSE(run.shown(run.gm().turnRightUi));
}

// A second marker of the same kind, the first one's line still speaking.
TEST(GuidanceTest, aTurnLineIsNotRestartedButTheSafeJourneyLineIs) {
    Guidance run;
    run.begin(mode::City, 0);
    GameManager& gm = run.gm();
    run.enter("TurnRight0");
    run.enter("SaveJourney0");
    run.seconds(0.5);
    // The first entry switched off both the object and its collider, so both are restored before
    // the marker is used again.
    run.marker("TurnRight0").object().setActive(true);
    run.marker("TurnRight0").setEnabled(true);
    run.marker("SaveJourney0").object().setActive(true);
    run.marker("SaveJourney0").setEnabled(true);
    // After half a second the panel would still be up from the first entry; hiding it makes sure
    // the second one shows it.
    gm.turnRightUi->setActive(false);
    run.enter("TurnRight0");
    run.enter("SaveJourney0");
    EXPECT_TRUE(run.shown(gm.turnRightUi));
    // The turn line has run on from 0.5, while the safe journey line is back near its start.
    EXPECT_GT(gm.turnRight->time(), 0.4);
    EXPECT_LT(gm.saveJourney->time(), 0.1);
    EXPECT_TRUE(gm.saveJourney->isPlaying());
}

// Both modes share the ten conversations, each by its own level index.
TEST(GuidanceTest, theModeAndItsLevelIndexPickTheConversation) {
    struct Case {
        std::optional<int> gameMode;
        int level;
        std::vector<SoundSource*> GameManager::*lines;
    };
    // Level indices count from 0, so index 4 picks levelFive in either mode. With no mode stored
    // the city rule applies, and index 2 picks levelThree.
    const Case cases[] = {
        {mode::City, 4, &GameManager::levelFive},    {mode::OffRoad, 4, &GameManager::levelFive},
        {mode::City, 0, &GameManager::levelOne},     {mode::City, 9, &GameManager::levelTen},
        {std::nullopt, 2, &GameManager::levelThree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Guidance run;
        run.begin(c.gameMode, c.level);
        run.enter("Convertion0");
        const std::vector<SoundSource*>& lines = run.gm().*c.lines;
        // Stops before front() is called on an empty list.
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.front()->isPlaying());
        EXPECT_TRUE(run.bus().isPlaying);
        EXPECT_TRUE(run.shown(run.gm().txt));
    }
}

TEST(GuidanceTest, aConversationPlaysItsLinesInTurnWithTheirSubtitles) {
    Guidance run;
    run.begin(mode::City, 0);
    run.conversation({2.0, 3.5, 1.0}, {"one", "two", "three"});
    GameManager& gm = run.gm();
    run.enter("Convertion0");
    EXPECT_EQ(gm.displayText->text(), "one");
    // The lines last 6.5 seconds in all: the second starts at 2.0 and the third at 5.5. The checks
    // fall at 2.02, 5.52 and 6.46, with the last line still speaking, and then at the end.
    run.seconds(2.02);
    EXPECT_EQ(gm.displayText->text(), "two");
    EXPECT_TRUE(gm.levelOne[1]->isPlaying());
    run.seconds(3.5);
    EXPECT_EQ(gm.displayText->text(), "three");
    run.seconds(0.94);
    EXPECT_TRUE(run.bus().isPlaying);
    EXPECT_TRUE(run.shown(gm.txt));
    run.seconds(0.04);
    EXPECT_FALSE(run.bus().isPlaying);
    EXPECT_FALSE(run.shown(gm.txt));
    EXPECT_EQ(gm.displayText->text(), "");
}

TEST(GuidanceTest, aShortSubtitleListLeavesTheLastSubtitleUp) {
    Guidance run;
    run.begin(mode::City, 0);
    run.conversation({1.0, 1.0, 1.0}, {"only"});
    run.enter("Convertion0");
    // At 2.5 the third line is speaking. Lines without a subtitle still play, and the text stays
    // as it was.
    run.seconds(2.5);
    EXPECT_EQ(run.gm().displayText->text(), "only");
    EXPECT_TRUE(run.gm().levelOne[2]->isPlaying());
}

TEST(GuidanceTest, aSecondConversationMarkerIsIgnoredWhileOneRuns) {
    Guidance run;
    run.begin(mode::City, 0);
    run.conversation({2.0, 2.0}, {"one", "two"});
    run.enter("Convertion0");
    run.seconds(1);
    run.enter("Convertion0");
    EXPECT_EQ(run.gm().displayText->text(), "one");
    // A restart would have put the line's time back near 0.
    EXPECT_GT(run.gm().levelOne[0]->time(), 0.9);
    // This makes 4.1 seconds since the first entry, past the two lines' total of 4, so the ignored
    // entry has added nothing.
    run.seconds(3.1);
    EXPECT_FALSE(run.bus().isPlaying);
    // Once it is over, the marker starts the conversation again.
    run.enter("Convertion0");
    EXPECT_TRUE(run.bus().isPlaying);
}

// No lines: a mode with no levels, a level past the ten conversations, an empty list.
TEST(GuidanceTest, withoutLinesTheBusDrivesOnAndTheSubtitlePanelStaysHidden) {
    struct Case {
        const char* name;
        std::optional<int> gameMode;
        int level;
        bool emptyList;
    };
    // Mode 3 has no conversations, 10 and -1 lie just outside the indices 0 to 9, and the last
    // case picks a valid list that has been emptied.
    const Case cases[] = {
        {"mode 3", 3, 0, false},
        {"city level 10", mode::City, 10, false},
        {"off-road level -1", mode::OffRoad, -1, false},
        {"empty list", mode::City, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Guidance run;
        run.begin(c.gameMode, c.level);
        if (c.emptyList) run.conversation({}, {});
        run.enter("Convertion0");
        EXPECT_TRUE(run.logged(LogLevel::Warning, "No audio for current level!"));
        EXPECT_FALSE(run.bus().isPlaying);
        EXPECT_FALSE(run.shown(run.gm().txt));
    }
}

TEST(GuidanceTest, theModeIsReadOnceBeforeTheFirstFrame) {
    Guidance run;
    run.begin(std::nullopt, 0);
    // With no mode stored the bus falls back to 1.
    EXPECT_EQ(run.bus().currentMode, 1);
    run.store().setInt(keys::Mode, mode::OffRoad);
    run.seconds(0.1);
    EXPECT_EQ(run.bus().currentMode, 1);
    EXPECT_EQ(run.bus().GM, &run.gm());
}

TEST(GuidanceTest, missingPanelsAndSoundsSkipTheirHalf) {
    Guidance run;
    run.begin(mode::City, 0);
    GameManager& gm = run.gm();
    // Kept before the field is cleared, so the sound can still be checked for silence.
    SoundSource* voice = gm.turnRight;
    gm.turnRightUi = nullptr;
    gm.turnRight = nullptr;
    // The turn marker now has neither panel nor sound, yet is still used up; the speed marker
    // keeps its panel and loses only its sound.
    gm.speedLimit = nullptr;
    run.enter("TurnRight0");
    run.enter("SpeedLimit0");
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_TRUE(run.shown(gm.speedUi));
    EXPECT_FALSE(run.marker("TurnRight0").object().activeSelf());
    // Long enough for the three-second wait, which must also get past the missing turn panel to
    // hide the speed one.
    run.seconds(3.1);
    EXPECT_FALSE(run.shown(gm.speedUi));
}

// A bus in a scene without the controller: the lookup's error is the only effect.
TEST(GuidanceTest, withoutAControllerMarkersDoNothing) {
    GameRun run;
    // Filled in when the scene is built, so they are valid only after engine.start().
    BusPlayer* bus = nullptr;
    Collider* turn = nullptr;
    Collider* conversation = nullptr;
    run.engine.scenes().addToBuild("Road", [&](Scene& s) {
        bus = &s.createRoot("Bus").addComponent<BusPlayer>();
        SceneObject& marker = s.createRoot("TurnRight0");
        marker.setTag("TurnRight");
        turn = &marker.addComponent<BoxCollider>();
        SceneObject& talk = s.createRoot("Convertion0");
        talk.setTag("Convertion");
        conversation = &talk.addComponent<BoxCollider>();
    });
    run.engine.start();
    run.host.runFrames(1);
    EXPECT_TRUE(run.logged(LogLevel::Error, "No GameManager instance found in the scene."));
    bus->onTriggerEnter(*turn);
    bus->onTriggerEnter(*conversation);
    // Past the longest hiding wait, so a sequence started by mistake would have run through its
    // steps by now.
    run.host.runSeconds(3.1);
    EXPECT_TRUE(turn->enabled());
    EXPECT_FALSE(bus->isPlaying);
}

}  // namespace
}  // namespace bd::test
