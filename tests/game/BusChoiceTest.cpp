/*
 * Tests the choice of a bus in two halves joined by the manager's vihcleIndex. Yard is a small
 * scene where a walker steps in and out of trigger zones; its tests check which index the zones
 * write and whether a choice is offered. The other tests run the gameplay scene, set that index
 * themselves, make the choice through PickVihcles or the button, and check what it switches:
 * buses, drivers, passengers, doors, sounds and the saved bus. Saved values and the level are set
 * before the scene starts. Frame counts stand for times at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/PlayerScript.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// A yard with overlapping boarding zones: "BusOne" spans x -1.5..1.5, "BusTwo" 0.5..3.5,
// a "Player"-tagged volume stands far off. The walker carries the script and its own
// trigger sphere on a kinematic body, as in the gameplay scene.
class Yard : public GameRun {
  public:
    explicit Yard(bool withController = true) {
        engine.scenes().addToBuild("Yard", [this, withController](Scene& scene) {
            // Without a controller gm and pick stay null, so such a yard can be walked in but not
            // asked about an offer.
            if (withController) {
                gm = &scene.createRoot("GameManager").addComponent<GameManager>();
                pick = &scene.createRoot("pickVihcle");
                pick->setActive(false);
                gm->pickVihcle = pick;
            }
            zone(scene, "BusOne", 0);
            zone(scene, "BusTwo", 2);
            zone(scene, "Player", 20);
            walker = &scene.createRoot("Walker");
            walker->setPosition({-10, 0, 0});
            walker->addComponent<Body>().isKinematic = true;
            walker->addComponent<SphereCollider>(Vec3{0, 0.9f, 0}, 0.3f).isTrigger = true;
            walker->addComponent<PlayerScript>();
        });
        engine.start();
        host.runFrames(1);
    }
    // The move and the zone hooks it causes happen within this one frame, so the caller can check
    // the result as soon as this returns.
    void walkTo(float x) {
        walker->getComponent<Body>()->movePosition({x, 0, 0});
        host.runFrames(1);
    }

    GameManager* gm = nullptr;
    SceneObject* pick = nullptr;
    SceneObject* walker = nullptr;

  private:
    static void zone(Scene& scene, const char* tag, float x) {
        SceneObject& z = scene.createRoot(std::string("Zone") + tag);
        z.setTag(tag);
        z.setPosition({x, 0, 0});
        z.addComponent<BoxCollider>(Vec3{0, 1.5f, 0}, Vec3{3, 3, 3}).isTrigger = true;
    }
};

TEST(PlayerScript, TheBusOfTheLastZoneEnteredIsOfferedAndAnyExitWithdrawsIt) {
    Yard yard;
    // offered and index are the state after the step. The walker's sphere reaches 0.3 to each
    // side: at x 1 it spans 0.7 to 1.3, inside both bus zones, and at 2.5 it spans 2.2 to 2.8, in
    // bus two alone. That step leaves bus one, which sets -1 although the walker still stands in
    // bus two.
    struct Step {
        float x;
        bool offered;
        int index;
    };
    // Start: the scene's index, nothing offered.
    const std::vector<Step> steps = {
        {-10, false, 0},                    // outside every zone
        {-1, true, 0},                      // into bus one
        {1, true, 1},                       // into bus two as well: the later one replaces it
        {2.5, false, -1},                   // out of bus one, still inside bus two
        {1, true, 0},                       // back into bus one
        {10, false, -1},                    // out of both
        {20, false, -1},                    // another tag: nothing
        {-1, true, 0},    {20, false, -1},  // out of bus one, into the other tag
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + " at x " + std::to_string(steps[i].x));
        yard.walkTo(steps[i].x);
        EXPECT_EQ(yard.pick->activeSelf(), steps[i].offered);
        EXPECT_EQ(yard.gm->vihcleIndex, steps[i].index);
    }
}

TEST(PlayerScript, WithoutAControllerInTheSceneTheErrorIsLoggedAndNothingElseHappens) {
    Yard yard(false);
    // Into bus one and out again, so that both entering and leaving are tried without a manager.
    yard.walkTo(0);
    yard.walkTo(10);
    EXPECT_TRUE(yard.logged(LogLevel::Error, "No GameManager instance found in the scene."));
}

class BusChoice : public ::testing::Test, public GamePlayRun {
  protected:
    // The index has to be in place before the press, as the choice reads it. The panel is switched
    // on first, as stepping into a bus zone does.
    void choose(int bus) {
        gm().vihcleIndex = bus;
        named("pickVihcle").setActive(true);
        named("pickVihcle").getComponent<Button>()->press();
    }
};

TEST(BusChoiceLevels, TheChosenBusTakesItsBayAndOnlySomeLevelsSwitchPassengersOn) {
    struct Case {
        int gameMode;
        int level;
        int bus;
        bool passengers;
    };
    // City passengers appear at level 0 alone, off-road ones at even levels. The remainder keeps
    // the bus index in range, and the off-road shift by one pairs level 0 with bus 1.
    std::vector<Case> cases;
    for (int level = 0; level < 10; ++level)
        cases.push_back({mode::City, level, level % kBusCount, level == 0});
    for (int level = 0; level < 5; ++level)
        cases.push_back({mode::OffRoad, level, (level + 1) % kBusCount, level % 2 == 0});
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.gameMode) + " level " + std::to_string(c.level) +
                     " bus " + std::to_string(c.bus));
        GamePlayRun run;
        // Off-road levels 1 and 3 take the saved bus during scene start already.
        run.store().setInt(keys::SelectedVehicle, c.bus);
        const bool city = c.gameMode == mode::City;
        run.startLevel(c.gameMode, c.level);
        GameManager& gm = run.gm();
        gm.vihcleIndex = c.bus;
        gm.PickVihcles();

        const auto at = static_cast<std::size_t>(c.level);
        const auto b = static_cast<std::size_t>(c.bus);
        // Both tables are indexed by bus, then level; the passenger lists further down go by
        // level, then bus.
        const auto starts = run.busStarts(city);
        const auto parked = run.parkedBuses(city);
        SceneObject& bus = *gm.kivoCars[b];
        EXPECT_EQ(run.activeBuses(), std::vector<int>{c.bus});
        EXPECT_EQ(bus.position(), (*starts[b])[at]->position());
        EXPECT_EQ(bus.rotation(), (*starts[b])[at]->rotation());
        EXPECT_TRUE(bus.getComponent<Body>()->isSleeping());
        for (std::size_t other = 0; other < kBusCount; ++other)
            EXPECT_EQ((*parked[other])[at]->activeSelf(), other != b) << "parked bus " << other;

        // The destination board of this level only, on the mode's child.
        SceneObject* boards = bus.child(city ? 0 : 1);
        for (std::size_t n = 0; n < boards->childCount(); ++n)
            EXPECT_EQ(boards->child(n)->activeSelf(), n == at) << "board " << n;
        // Child 0 holds the city boards and child 1 the off-road ones; those of the mode not being
        // played must all stay off.
        for (std::size_t n = 0; n < bus.child(city ? 1 : 0)->childCount(); ++n)
            EXPECT_FALSE(bus.child(city ? 1 : 0)->child(n)->activeSelf());

        for (std::size_t other = 0; other < kBusCount; ++other) {
            SceneObject* group = city ? gm.passengerLevels[at].passengers[other]
                                      : gm.passengerLevelsModeTwo[at].passengersModeTwo[other];
            EXPECT_EQ(group->activeSelf(), c.passengers && other == b) << "group " << other;
        }
        // Off-road, the level's first child is on exactly when the passengers are off: level 1
        // shows it, level 0 does not.
        if (!city) {
            EXPECT_EQ(gm.levelsOffRoad[at]->child(0)->activeSelf(), !c.passengers);
        }
        EXPECT_EQ(gm.currentDoor, c.bus);
        EXPECT_TRUE(gm.miniMapRender[b]->activeSelf());
        EXPECT_EQ(run.store().getInt(keys::SelectedVehicle, -5), c.bus);
        EXPECT_TRUE(run.engine.findAllWithTag("Particle", false).empty());
    }
}

TEST_F(BusChoice, TheGuideGoesAndTheCoverLiftsAfterThreeSeconds) {
    startLevel(mode::City, 0);
    seconds(10);
    ASSERT_NE(engine.find("FootPng"), nullptr);
    choose(0);
    EXPECT_TRUE(gm().blackTranstion->activeSelf());
    host.runFrames(1);
    EXPECT_EQ(engine.find("FootPng"), nullptr);
    // One frame plus 178 makes 179, still covered; the next is the 180th, 3 seconds after the
    // choice.
    host.runFrames(178);
    EXPECT_TRUE(gm().blackTranstion->activeSelf());
    host.runFrames(1);
    EXPECT_FALSE(gm().blackTranstion->activeSelf());
    EXPECT_FALSE(gm().pickVihcle->activeSelf());
    EXPECT_FALSE(gm().tpsController->activeSelf());
}

TEST_F(BusChoice, TheChosenDriverSitsInEveryBus) {
    store().setInt(keys::SelectedCharacter, 2);
    startLevel(mode::City, 0);
    choose(1);
    // Bus 1 was chosen, yet the drivers of all buses follow the saved character, so entry 2 is the
    // active one in each.
    for (const GameManager::Bus& record : gm().buses) {
        for (std::size_t k = 0; k < record.drivers.size(); ++k)
            EXPECT_EQ(record.drivers[k]->activeSelf(), k == 2) << record.drivers[k]->path();
    }
}

TEST_F(BusChoice, ACharacterOutsideTheListSeatsNoDriverAndPlacesNoWalker) {
    store().setInt(keys::SelectedCharacter, 9);
    startLevel(mode::City, 0);
    seconds(8);
    // The saved 9 is beyond the four characters, 0 to 3. It is neither clamped nor replaced: a
    // warning is logged, no walker appears, and the later choice seats no driver.
    EXPECT_EQ(activeWalker(), nullptr);
    EXPECT_TRUE(logged(LogLevel::Warning,
                       "GameManager: 'characters' has no entry 9 (it has 4); nothing is selected"));
    choose(0);
    for (const GameManager::Bus& record : gm().buses) {
        for (SceneObject* driver : record.drivers) EXPECT_FALSE(driver->activeSelf());
    }
}

TEST_F(BusChoice, NoBusChosenPlacesNoneAndKeepsTheSavedBus) {
    store().setInt(keys::SelectedVehicle, 2);
    startLevel(mode::City, 0);
    // -1 is the index that leaving a bus zone sets. A valid choice at level 0 would switch a
    // passenger group on and save its bus over the 2, so both are checked.
    gm().vihcleIndex = -1;
    gm().PickVihcles();
    EXPECT_TRUE(activeBuses().empty());
    EXPECT_EQ(store().getInt(keys::SelectedVehicle), 2);
    for (SceneObject* group : gm().passengerLevels[0].passengers) EXPECT_FALSE(group->activeSelf());
    EXPECT_TRUE(logged(LogLevel::Warning,
                       "GameManager: no bus is chosen (vihcleIndex -1); no bus is placed and "
                       "\"SelectedVehicle\" keeps its value"));
}

TEST_F(BusChoice, ADoorListShorterThanTheBusIndexKeepsTheCurrentDoor) {
    startLevel(mode::City, 0);
    // With two doors left the valid indexes are 0 and 1, so bus 3 has none. The bus is placed all
    // the same, and the door set beforehand stays.
    gm().doors.resize(2);
    gm().currentDoor = 1;
    gm().vihcleIndex = 3;
    gm().PickVihcles();
    EXPECT_EQ(gm().currentDoor, 1);
    EXPECT_EQ(activeBuses(), std::vector<int>{3});
}

TEST_F(BusChoice, WithNoParticlesLeftAWarningIsLoggedAndTheChoiceCompletes) {
    startLevel(mode::City, 0);
    // With the tagged objects inactive the lookup finds none; the bus and kivoUI checks show that
    // the choice goes on past the warning.
    for (SceneObject* p : engine.findAllWithTag("Particle", false)) p->setActive(false);
    choose(0);
    EXPECT_TRUE(logged(LogLevel::Warning, "No objects found with tag 'Particle'."));
    EXPECT_EQ(activeBuses(), std::vector<int>{0});
    EXPECT_TRUE(gm().kivoUI->activeSelf());
}

TEST(WaitingSound, FollowsTheCityLevelInEitherMode) {
    struct Case {
        int gameMode;
        int levelNo;
        const char* playing;  // or none
    };
    const std::vector<Case> cases = {
        {mode::City, 0, "passengerWaiting"},
        {mode::City, 1, "saveJourney"},
        {mode::City, 3, nullptr},
        {mode::OffRoad, 0, "passengerWaiting"},
        {mode::OffRoad, 1, "saveJourney"},
        {mode::OffRoad, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.gameMode) + " levelNo " +
                     std::to_string(c.levelNo));
        GamePlayRun run;
        run.store().setInt(keys::Mode, c.gameMode);
        // levelNo is static and outlives each run, so every case sets it, and does so before the
        // scene starts. It decides the sound in off-road mode too.
        LevelManager::levelNo = c.levelNo;
        run.startGamePlay();
        GameManager& gm = run.gm();
        gm.vihcleIndex = 0;
        gm.PickVihcles();
        // Neither sound may play through 119 frames; by the 120th, 2 seconds after the choice, the
        // expected one has started, or none if the case names none.
        run.host.runFrames(119);
        EXPECT_FALSE(gm.passengerWaiting->isPlaying());
        EXPECT_FALSE(gm.saveJourney->isPlaying());
        run.host.runFrames(1);
        const std::string playing = c.playing ? c.playing : "";
        EXPECT_EQ(gm.passengerWaiting->isPlaying(), playing == "passengerWaiting");
        EXPECT_EQ(gm.saveJourney->isPlaying(), playing == "saveJourney");
    }
}

TEST_F(BusChoice, SetActiveDoorTakesOnlyAnIndexOfTheDoors) {
    startLevel(mode::City, 0);
    struct Case {
        int index;
        int door;
    };
    gm().currentDoor = 2;
    // The door carries over from case to case: -1 leaves the 2 set above, 0 and 3 are taken, 4 is
    // past the last door and leaves 3, then 1 is taken. The call by name returns true even when
    // the index is refused.
    for (const Case& c : {Case{-1, 2}, Case{0, 0}, Case{3, 3}, Case{4, 3}, Case{1, 1}}) {
        ASSERT_TRUE(gm().callOperation("SetActiveDoor", c.index));
        EXPECT_EQ(gm().currentDoor, c.door) << "index " << c.index;
    }
}

}  // namespace
}  // namespace bd::test
