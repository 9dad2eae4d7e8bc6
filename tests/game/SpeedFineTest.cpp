#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "Scripts/SpeedFineTrigger.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/ChaseCamera.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/Camera.h"
#include "platform/media/Screen.h"
#include "platform/media/SoundSource.h"
#include "platform/media/Texture.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// The gameplay scene of one level with one bus switched on and driving; a camera is
// passed by handing it the bus's collider, as the physics step would.
class Fines : public GamePlayRun {
  public:
    void begin(int gameMode, int level, int bus = 0) {
        // A pending driver change skips the city intros' cut scenes, so that only the
        // camera's own can show.
        store().setInt(keys::Driver, 1);
        store().setInt(keys::SelectedVehicle, bus);
        startLevel(gameMode, level);
        host.runFrames(1);
        gm().vihcleIndex = bus;
        busObject().setActive(true);
        host.runFrames(1);
    }
    SceneObject& busObject() { return *gm().kivoCars[static_cast<std::size_t>(gm().vihcleIndex)]; }
    VehicleController& vehicle() { return *busObject().getComponent<VehicleController>(); }
    Body& body() { return *busObject().getComponent<Body>(); }
    SpeedFineTrigger& camera(int gameMode, int level, int index = 0) {
        const auto& roots = gameMode == mode::City ? gm().levels : gm().levelsOffRoad;
        SceneObject* spot = roots[static_cast<std::size_t>(level)]->findDescendant(
            "SpeedCamera" + std::to_string(index));
        if (!spot) throw std::runtime_error("no camera");
        return *spot->getComponent<SpeedFineTrigger>();
    }
    // Drives through the camera at this speed.
    void pass(SpeedFineTrigger& cam, float kmh) {
        vehicle().setSpeed(kmh);
        cam.onTriggerEnter(*busObject().getComponent<Collider>());
    }
    bool drivingCameraOn() { return gm().kivoCamera->getComponent<Camera>()->isEnabled(); }
    int activeCutScene() {
        int found = -1;
        for (std::size_t i = 0; i < gm().cutSceneIntro.size(); ++i) {
            if (gm().cutSceneIntro[i]->activeSelf()) found = static_cast<int>(i);
        }
        return found;
    }
};

// The limit is exclusive: the bus is fined only above it. Every pass clicks and puts the
// camera's indicator out.
TEST(SpeedFineTest, OnlyABusAboveTheLimitIsStopped) {
    struct Case {
        float limit, kmh;
        bool fined;
    };
    for (const Case& c : std::vector<Case>{{60, 60.0f, false},
                                           {60, 60.1f, true},
                                           {60, 59, false},
                                           {40, 45, true},
                                           {80, 79.9f, false}}) {
        SCOPED_TRACE(std::to_string(c.limit) + " at " + std::to_string(c.kmh));
        Fines run;
        run.begin(mode::City, 5);
        SpeedFineTrigger& cam = run.camera(mode::City, 5);
        cam.speedLimit = c.limit;
        run.pass(cam, c.kmh);
        EXPECT_TRUE(run.gm().pictureCapture->isPlaying());
        EXPECT_FALSE(cam.cameraImage->activeSelf());
        EXPECT_EQ(run.gm().stoppedCar, c.fined ? &run.vehicle() : nullptr);
        EXPECT_EQ(run.vehicle().engineRunning(), !c.fined);
        if (c.fined) {
            EXPECT_FLOAT_EQ(run.body().linearDamping, 30);
            EXPECT_FLOAT_EQ(run.body().velocity.z, 0);
        }
        run.seconds(1.1);
        EXPECT_EQ(run.gm().finePanel->activeSelf(), c.fined);
    }
}

TEST(SpeedFineTest, AnythingButThePlayerPassesUnseen) {
    Fines run;
    run.begin(mode::City, 5);
    SpeedFineTrigger& cam = run.camera(mode::City, 5);
    run.busObject().setTag("Passenger");
    run.pass(cam, 120);
    EXPECT_FALSE(run.gm().pictureCapture->isPlaying());
    EXPECT_TRUE(cam.cameraImage->activeSelf());
    EXPECT_EQ(run.gm().stoppedCar, nullptr);
    EXPECT_TRUE(run.vehicle().engineRunning());
}

// Which city cut scene follows the stop, and when the fine panel comes up: at 1 s without
// one, after its 12.15 s with one, the driving camera and the level's scenery off meanwhile.
TEST(SpeedFineTest, EachCityLevelShowsItsCutSceneBeforeTheFinePanel) {
    const std::vector<int> expected = {2, -1, 4, -1, 4, -1, 9, -1, 2, -1};
    for (int level = 0; level < static_cast<int>(expected.size()); ++level) {
        SCOPED_TRACE("city level " + std::to_string(level));
        const int entry = expected[static_cast<std::size_t>(level)];
        Fines run;
        run.begin(mode::City, level);
        run.pass(run.camera(mode::City, level), 90);
        GameManager& gm = run.gm();
        SceneObject& scenery = *gm.levels[static_cast<std::size_t>(level)]->child(0);
        run.host.runFrames(1);
        EXPECT_FALSE(gm.kivoUI->activeSelf());
        run.seconds(0.9);
        EXPECT_FALSE(gm.finePanel->activeSelf());
        run.seconds(0.15);
        EXPECT_EQ(run.activeCutScene(), entry);
        if (entry < 0) {
            EXPECT_TRUE(gm.finePanel->activeSelf());
            EXPECT_TRUE(gm.kivoUI->activeSelf());
            EXPECT_TRUE(run.drivingCameraOn());
            EXPECT_TRUE(scenery.activeSelf());
            continue;
        }
        EXPECT_FALSE(run.drivingCameraOn());
        EXPECT_FALSE(scenery.activeSelf());
        run.seconds(12.0);
        EXPECT_FALSE(gm.finePanel->activeSelf());
        EXPECT_EQ(run.activeCutScene(), entry);
        run.seconds(0.15);
        EXPECT_EQ(run.activeCutScene(), -1);
        EXPECT_TRUE(gm.finePanel->activeSelf());
        EXPECT_TRUE(gm.kivoUI->activeSelf());
        EXPECT_TRUE(run.drivingCameraOn());
        EXPECT_TRUE(scenery.activeSelf());
    }
}

// Off-road routes have no cut scene of their own: the fine panel shows at 1 s, whatever
// city level was played last, and the city's roots are left alone.
TEST(SpeedFineTest, AnOffRoadFineShowsThePanelAfterOneSecond) {
    Fines run;
    run.begin(mode::OffRoad, 1);
    LevelManager::levelNo = 0;
    SceneObject& cityScenery = *run.gm().levels[0]->child(0);
    run.pass(run.camera(mode::OffRoad, 1), 70);
    run.seconds(1.05);
    EXPECT_EQ(run.activeCutScene(), -1);
    EXPECT_TRUE(run.gm().finePanel->activeSelf());
    EXPECT_TRUE(cityScenery.activeSelf());
    EXPECT_TRUE(run.drivingCameraOn());
}

TEST(SpeedFineTest, TheChaseCameraIsSetForTheChosenBus) {
    const std::vector<float> distances = {12.4f, 12.4f, 13.0f, 12.28f};
    for (int bus = 0; bus < 4; ++bus) {
        SCOPED_TRACE("bus " + std::to_string(bus));
        Fines run;
        run.begin(mode::City, 5, bus);
        auto& chase = *run.gm().cameraFocus->getComponent<ChaseCamera>();
        chase.distance = 1;
        chase.height = 1;
        run.pass(run.camera(mode::City, 5), 90);
        run.seconds(1.05);
        EXPECT_FLOAT_EQ(chase.distance, distances[static_cast<std::size_t>(bus)]);
        EXPECT_FLOAT_EQ(chase.height, 2.59f);
    }
}

// Each fine brings a photo of its own, of the screen's size, and the speed the speedometer
// showed when it was taken.
TEST(SpeedFineTest, EachFineTakesANewPhotoOfTheWholeScreen) {
    Fines run;
    run.begin(mode::City, 5);
    run.engine.service<Screen>().setSize(64, 36);
    SpeedFineTrigger& cam = run.camera(mode::City, 5);
    run.pass(cam, 88);
    cam.KMHtext->setText("88");
    run.host.runFrames(1);
    const std::shared_ptr<Texture> first = cam.screenshotImage->texture;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 64);
    EXPECT_EQ(first->height, 36);
    EXPECT_EQ(first->rgb.size(), 64u * 36u * 3u);
    EXPECT_EQ(cam.speedText->text(), "88");
    // The photo is the frame without the driving controls: drawn again as it stands, it is
    // the same picture, and with the controls back it is not.
    Screen& screen = run.engine.service<Screen>();
    EXPECT_EQ(screen.captureLastFrame()->rgb, first->rgb);
    run.gm().kivoUI->setActive(true);
    EXPECT_NE(screen.captureLastFrame()->rgb, first->rgb);
    run.gm().kivoUI->setActive(false);
    run.seconds(1.1);
    run.gm().PayFine();

    run.engine.service<Screen>().setSize(32, 18);
    run.pass(cam, 95);
    cam.KMHtext->setText("95");
    run.host.runFrames(1);
    ASSERT_TRUE(cam.screenshotImage->texture);
    EXPECT_NE(cam.screenshotImage->texture, first);
    EXPECT_EQ(cam.screenshotImage->texture->width, 32);
    EXPECT_EQ(first->width, 64);
    EXPECT_EQ(cam.speedText->text(), "95");
}

TEST(SpeedFineTest, PayingReleasesTheStoppedBus) {
    Fines run;
    run.store().setInt(keys::TotalCash, 700);
    run.begin(mode::City, 5);
    run.pass(run.camera(mode::City, 5), 90);
    run.seconds(1.1);
    run.vehicle().brakeInput = 1;
    run.vehicle().handbrakeInput = 1;
    run.gm().PayFine();
    EXPECT_FALSE(run.gm().finePanel->activeSelf());
    EXPECT_TRUE(run.vehicle().engineRunning());
    EXPECT_FLOAT_EQ(run.body().linearDamping, 0);
    EXPECT_FLOAT_EQ(run.vehicle().brakeInput, 0);
    EXPECT_FLOAT_EQ(run.vehicle().handbrakeInput, 0);
    EXPECT_EQ(run.gm().stoppedCar, &run.vehicle());
    EXPECT_EQ(run.store().getInt(keys::TotalCash, 0), 700);
}

TEST(SpeedFineTest, PayingWithNoStoppedBusOnlyHidesThePanel) {
    Fines run;
    run.begin(mode::City, 5);
    run.gm().finePanel->setActive(true);
    run.gm().PayFine();
    EXPECT_FALSE(run.gm().finePanel->activeSelf());
    EXPECT_EQ(run.gm().stoppedCar, nullptr);
}

// The ad is asked for, but the bus goes at once; without an ad manager only the request
// is skipped.
TEST(SpeedFineTest, WatchingAnAdReleasesTheBusAtOnce) {
    Fines run;
    run.begin(mode::City, 5);
    run.pass(run.camera(mode::City, 5), 90);
    run.seconds(1.1);
    run.gm().PayFineShow();
    EXPECT_TRUE(run.gm().watchAdPanel->activeSelf());
    EXPECT_FALSE(run.gm().finePanel->activeSelf());
    run.gm().WatchAd();
    EXPECT_FALSE(run.gm().watchAdPanel->activeSelf());
    EXPECT_TRUE(run.vehicle().engineRunning());
    EXPECT_TRUE(run.logged(
        LogLevel::Warning,
        "GameManager: 'AdmobAdManager.instance' is not set; the step that needs it is skipped"));
}

// A camera whose scene references are missing still stops the bus and brings the fine
// panel; the steps that need them are skipped with a warning.
TEST(SpeedFineTest, ACameraWithoutItsReferencesStillFines) {
    Fines run;
    run.begin(mode::City, 5);
    SpeedFineTrigger& cam = run.camera(mode::City, 5);
    cam.cameraImage = nullptr;
    cam.screenshotImage = nullptr;
    cam.speedText = nullptr;
    cam.KMHtext = nullptr;
    run.pass(cam, 90);
    run.seconds(1.1);
    EXPECT_TRUE(run.gm().finePanel->activeSelf());
    EXPECT_FALSE(run.vehicle().engineRunning());
}

}  // namespace
}  // namespace bd::test
