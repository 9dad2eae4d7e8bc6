#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/CollectTicket.h"
#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "content/GamePlayParts.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/PathFollower.h"
#include "platform/media/AnimationController.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "tests/game/StopFixture.h"

namespace bd::test {
namespace {

// Opening the door sets every passenger walking, even those whose group is still off, and
// opens the door trigger of the driven bus.
TEST(StopsTest, OpeningTheDoorSetsThePassengersWalking) {
    StopRun run;
    run.reachDoors(mode::City, 2, 1);
    GameManager& gm = run.gm();
    gm.OpenDoor();
    EXPECT_TRUE(gm.doorSound->isPlaying());
    EXPECT_TRUE(gm.doors[1]->getBool("DoorOpen"));
    EXPECT_FALSE(gm.doorBtn->activeSelf());
    EXPECT_TRUE(gm.pickTriger[1]->activeSelf());
    EXPECT_FALSE(gm.pickTriger[0]->activeSelf());
    for (PathFollower* walk : run.engine.findObjectsOfType<PathFollower>(true))
        EXPECT_TRUE(walk->enabled()) << walk->object().path();
    SceneObject& boarding = *gm.passengerPick[1]->child(0);
    EXPECT_EQ(boarding.getComponent<AnimationController>()->currentState(), "Walk");
    SceneObject& notOut = *gm.passengerDrop[1]->child(0);
    EXPECT_EQ(notOut.getComponent<AnimationController>()->currentState(), "Idle");
}

// Without a door rig the door stays as it is; the rest of the stop goes on.
TEST(StopsTest, ABusWithoutADoorRigStillLetsThePassengersIn) {
    StopRun run;
    run.reachDoors(mode::City, 0, 0);
    GameManager& gm = run.gm();
    gm.doors[0] = nullptr;
    gm.OpenDoor();
    EXPECT_FALSE(gm.doorBtn->activeSelf());
    EXPECT_TRUE(gm.pickTriger[0]->activeSelf());
    gm.CloseDoor();
    run.seconds(3.1);
    EXPECT_TRUE(gm.excellentDrive->isPlaying());
}

// The door-close sequence reads the driven bus at each of its steps, not once at its start.
TEST(StopsTest, TheCelebrationFollowsTheBusDrivenAtEachStep) {
    StopRun run;
    run.reachDoors(mode::City, 0, 0);
    GameManager& gm = run.gm();
    gm.OpenDoor();
    gm.CloseDoor();
    gm.vihcleIndex = 1;
    gm.busCamera[1]->setActive(true);
    run.seconds(3.1);
    EXPECT_FALSE(gm.busCamera[1]->activeSelf());
    EXPECT_TRUE(gm.conffetiParticle[1]->activeSelf());
    EXPECT_FALSE(gm.conffetiParticle[0]->activeSelf());
}

// The passengers walk through the door trigger and raise coin pop-ups; once they are all
// aboard the close-door button comes up.
TEST(StopsTest, BoardingPassengersRaiseCoinsAndThenTheCloseButtonComesUp) {
    StopRun run;
    run.reachDoors(mode::City, 0, 2);
    GameManager& gm = run.gm();
    // Nobody walks until the door opens, and the button waits for that.
    run.seconds(5);
    EXPECT_FALSE(gm.doorCloseBtn->activeSelf());
    gm.OpenDoor();
    int coinShows = 0;
    bool wasShown = false;
    for (int frame = 0; frame < 60 * 40 && !gm.doorCloseBtn->activeSelf(); ++frame) {
        run.host.runFrames(1);
        if (gm.coinUi->activeSelf() && !wasShown) ++coinShows;
        wasShown = gm.coinUi->activeSelf();
        EXPECT_FALSE(gm.comments[0]->activeSelf());
    }
    EXPECT_GE(coinShows, 1);
    EXPECT_TRUE(gm.doorCloseBtn->activeSelf());
    for (PathFollower* walk : run.engine.findObjectsOfType<PathFollower>())
        EXPECT_TRUE(walk->finished()) << walk->object().path();
}

// The door button pressed in the very frame it comes up, before any other frame has run:
// the close-door button must still follow the door's opening.
TEST(StopsTest, APressTheMomentTheDoorButtonIsUpStillBringsTheCloseButton) {
    StopRun run;
    run.takeBus(mode::City, 0, 0);
    run.arrive(mode::City, 0);
    GameManager& gm = run.gm();
    for (int frame = 0; frame < 60 * 20 && !gm.doorBtn->activeSelf(); ++frame) run.host.runFrames(1);
    ASSERT_TRUE(gm.doorBtn->activeSelf());
    gm.doorBtn->getComponent<Button>()->press();
    ASSERT_FALSE(gm.doorBtn->activeSelf());
    for (int frame = 0; frame < 60 * 40 && !gm.doorCloseBtn->activeSelf(); ++frame)
        run.host.runFrames(1);
    EXPECT_TRUE(gm.doorCloseBtn->activeSelf());
}

// One pop-up at a time, of either kind: requests while one shows are dropped, not queued.
TEST(StopsTest, APopUpDropsTheRequestsThatComeWhileItShows) {
    StopRun run;
    run.startLevel(mode::City, 0);
    run.host.runFrames(1);
    GameManager& gm = run.gm();
    gm.Coin();
    EXPECT_TRUE(gm.isAnimating);
    EXPECT_TRUE(gm.coinUi->activeSelf());
    run.seconds(0.3);
    gm.Coin();
    gm.Comments();
    run.seconds(0.3);
    gm.Coin();
    EXPECT_FALSE(gm.comments[0]->activeSelf());
    run.seconds(0.35);
    EXPECT_TRUE(gm.coinUi->activeSelf());
    run.seconds(0.1);
    EXPECT_FALSE(gm.coinUi->activeSelf());
    EXPECT_FALSE(gm.isAnimating);
    // A pop-up after that one shows its full time: no dropped request ends it early.
    gm.Coin();
    run.seconds(0.9);
    EXPECT_TRUE(gm.coinUi->activeSelf());
    run.seconds(0.15);
    EXPECT_FALSE(gm.coinUi->activeSelf());
    EXPECT_FALSE(gm.comments[0]->activeSelf());
    EXPECT_EQ(gm.currentIndex, 0);
}

// The comment panels show in rotation; after the last comes the first again.
TEST(StopsTest, CommentsShowInRotation) {
    StopRun run;
    run.startLevel(mode::City, 1);
    run.host.runFrames(1);
    GameManager& gm = run.gm();
    gm.animationDuration = 0.5f;
    ASSERT_EQ(gm.comments.size(), 3u);
    for (int shown : {0, 1, 2, 0}) {
        gm.Comments();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(gm.comments[static_cast<std::size_t>(i)]->activeSelf(), i == shown);
        run.seconds(0.55);
        for (SceneObject* c : gm.comments) EXPECT_FALSE(c->activeSelf());
    }
    EXPECT_EQ(gm.currentIndex, 1);
}

// No comment panels, or an index past them: nothing shows, the guard is let go and the
// rotation starts again.
TEST(StopsTest, CommentsWithoutAPanelShowNothingAndRecover) {
    StopRun run;
    run.startLevel(mode::City, 1);
    run.host.runFrames(1);
    GameManager& gm = run.gm();
    gm.currentIndex = 5;
    gm.Comments();
    run.seconds(1.05);
    EXPECT_FALSE(gm.isAnimating);
    EXPECT_EQ(gm.currentIndex, 0);
    gm.comments.clear();
    gm.Comments();
    run.seconds(1.05);
    EXPECT_FALSE(gm.isAnimating);
    EXPECT_EQ(gm.currentIndex, 0);
    EXPECT_TRUE(
        run.logged(LogLevel::Warning,
                   "GameManager: 'comments' has no entry 0 (it has 0); nothing is selected"));
}

enum class PopUp { None, Coin, Comment };

struct TicketCase {
    const char* name;
    int gameMode;  // 0: "Mode" absent
    int cityLevel;
    int offRoadLevel;
    bool passenger;
    PopUp expected;
};

class CollectTicketTest : public ::testing::TestWithParam<TicketCase> {};

// What one collider entering a door trigger raises, by mode, level kind and tag.
TEST_P(CollectTicketTest, RaisesThePopUpOfTheStopKind) {
    const TicketCase c = GetParam();
    StopRun run;
    run.startLevel(mode::City, 0);
    run.host.runFrames(1);
    LevelManager::levelNo = c.cityLevel;
    LevelManager::levelNoTwo = c.offRoadLevel;
    if (c.gameMode == 0) {
        run.store().setInt(keys::Mode, 0);
    } else {
        run.store().setInt(keys::Mode, c.gameMode);
    }
    GameManager& gm = run.gm();
    SceneObject& figure =
        addFigure(*gm.levels[0], "Figure", c.passenger ? "Passenger" : "Untagged", {}, false);
    auto* ticket = gm.pickTriger[0]->getComponent<CollectTicket>();
    ASSERT_NE(ticket, nullptr);
    ticket->onTriggerEnter(*figure.getComponent<Collider>());
    EXPECT_EQ(gm.coinUi->activeSelf(), c.expected == PopUp::Coin);
    EXPECT_EQ(gm.comments[0]->activeSelf(), c.expected == PopUp::Comment);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, CollectTicketTest,
    ::testing::Values(TicketCase{"CityZeroBoards", mode::City, 0, 3, true, PopUp::Coin},
                      TicketCase{"CityNineAlights", mode::City, 9, 0, true, PopUp::Comment},
                      TicketCase{"CityTenHasNoKind", mode::City, 10, 0, true, PopUp::None},
                      TicketCase{"CityNegative", mode::City, -1, 0, true, PopUp::None},
                      TicketCase{"OffRoadThreeAlights", mode::OffRoad, 0, 3, true, PopUp::Comment},
                      TicketCase{"OffRoadFourBoards", mode::OffRoad, 1, 4, true, PopUp::Coin},
                      TicketCase{"OffRoadFiveHasNoKind", mode::OffRoad, 0, 5, true, PopUp::None},
                      TicketCase{"NoMode", 0, 0, 0, true, PopUp::None},
                      TicketCase{"NotAPassenger", mode::City, 0, 0, false, PopUp::None}),
    [](const auto& param) { return std::string(param.param.name); });

// Closing the door: the cover and the celebration 1 s after the press, the praise at 3 s,
// the jingle at 5.45 s; all of it stands still while the game is paused.
TEST(StopsTest, ClosingTheDoorRunsTheCelebrationInGameTime) {
    StopRun run;
    run.reachDoors(mode::City, 0, 1);
    GameManager& gm = run.gm();
    gm.OpenDoor();
    gm.doorCloseBtn->setActive(true);
    gm.CloseDoor();
    EXPECT_FALSE(gm.doorCloseBtn->activeSelf());
    EXPECT_TRUE(gm.doors[1]->getBool("DoorClose"));
    EXPECT_FALSE(gm.doors[1]->getBool("DoorOpen"));

    run.seconds(0.5);
    run.engine.clock().setTimeScale(0);
    run.seconds(20);
    EXPECT_TRUE(gm.busCamera[1]->activeSelf());
    run.engine.clock().setTimeScale(1);

    run.seconds(0.45);
    EXPECT_TRUE(gm.busCamera[1]->activeSelf());
    run.seconds(0.1);
    EXPECT_FALSE(gm.busCamera[1]->activeSelf());
    EXPECT_TRUE(gm.blackTranstion->activeSelf());
    EXPECT_TRUE(gm.conffetiCamera[1]->activeSelf());
    run.seconds(1.9);
    EXPECT_FALSE(gm.excellentDrive->isPlaying());
    run.seconds(0.1);
    EXPECT_FALSE(gm.blackTranstion->activeSelf());
    EXPECT_TRUE(gm.conffetiParticle[1]->activeSelf());
    EXPECT_TRUE(gm.excellentDrive->isPlaying());
    run.seconds(2.35);
    EXPECT_FALSE(gm.victorySound->isPlaying());
    run.seconds(0.1);
    EXPECT_TRUE(gm.victorySound->isPlaying());
    EXPECT_TRUE(gm.conffetiParticle[1]->activeSelf());
    // The completion started 1 s after the press: its panel comes 20 s after it.
    run.seconds(14.4);
    EXPECT_FALSE(gm.completePanel->activeSelf());
    run.seconds(0.1);
    EXPECT_TRUE(gm.completePanel->activeSelf());
}

}  // namespace
}  // namespace bd::test
