/*
 * Handles the player's bus entering a trigger volume. onTriggerEnter hides the camera image and
 * plays the capture before it looks at the speed, and only a bus over the limit goes on to be
 * stopped and handed to DelayScene. DelayScene starts CaptureAndShow beside itself, waits, plays a
 * cut scene for some city levels and ends by showing the fine panel, so the photo is in place well
 * before the panel appears. DelayScene and the two show and switch helpers work through gm_, which
 * must be set before the sequence starts.
 */
#include "Scripts/SpeedFineTrigger.h"

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/ChaseCamera.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/Camera.h"
#include "platform/media/Screen.h"
#include "platform/media/SoundSource.h"
#include "platform/media/Texture.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {
// Damping that holds the stopped bus where it stands until the fine is settled.
constexpr float kStoppedDamping = 30;
// Seconds the stopped bus stays in the driving view before the cameras switch.
constexpr double kBeforeCutScene = 1;
}  // namespace

// Several levels share an entry: 0 and 8 both play entry 2. With nullopt DelayScene has nothing to
// wait for, so camera and scenery go off and on again within one step.
std::optional<FineCutScene> fineCutScene(int cityLevel) {
    constexpr double kSeconds = 12.15;
    switch (cityLevel) {
        case 0:
        case 8:
            return FineCutScene{2, kSeconds};
        case 2:
        case 4:
            return FineCutScene{4, kSeconds};
        case 6:
            return FineCutScene{9, kSeconds};
        default:
            return std::nullopt;
    }
}

// Every index other than 2 and 3, including one that matches no bus, gets 12.4.
float fineChaseDistance(int bus) {
    return bus == 2 ? 13.0f : bus == 3 ? 12.28f : 12.4f;
}

void SpeedFineTrigger::onTriggerEnter(Collider& other) {
    SceneObject& bus = other.object();
    if (!bus.compareTag("Player")) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;

    if (missing_.has(cameraImage, "cameraImage")) cameraImage->setActive(false);
    if (missing_.has(gm->pictureCapture, "GameManager.pictureCapture")) gm->pictureCapture->play();

    auto* vehicle = bus.getComponent<VehicleController>();
    if (!missing_.has(vehicle, "the entering bus's vehicle controller")) return;
    // Exactly at the limit passes.
    if (!(vehicle->currentSpeed() > speedLimit)) return;

    gm->stoppedCar = vehicle;
    vehicle->stopEngine();
    // A bus without a body is still fined; only the velocity reset and the damping are skipped.
    if (Body* body = bus.getComponent<Body>(); missing_.has(body, "the entering bus's body")) {
        // Damping only bleeds speed off over time, so both velocities are zeroed first to stop the
        // bus at once.
        body->velocity = {};
        body->angularVelocity = {};
        body->linearDamping = kStoppedDamping;
    }
    gm_ = gm;
    startSequence(DelayScene());
}

Sequence SpeedFineTrigger::DelayScene() {
    // Read before the wait, so the cut scene belongs to the level the fine was given on.
    // showLevelScenery reads the level number afresh each time.
    const int level = LevelManager::levelNo;
    GameManager& gm = *gm_;
    // Not awaited: the photo is taken while this sequence sits in its first wait, with the driving
    // camera still on.
    startSequence(CaptureAndShow());
    if (missing_.has(gm.kivoUI, "GameManager.kivoUI")) gm.kivoUI->setActive(false);

    co_await WaitForSeconds{kBeforeCutScene};

    // The city cut scenes fly over the city levels; an off-road route has none of its own
    // and leaves the city's roots alone.
    const bool city = prefs(engine()).getInt(keys::Mode, 0) != mode::OffRoad;
    switchDrivingCamera(false);
    if (city) showLevelScenery(false);
    if (const std::optional<FineCutScene> cut = city ? fineCutScene(level) : std::nullopt) {
        if (SceneObject* scene =
                missing_.entry(gm.cutSceneIntro, cut->entry, "GameManager.cutSceneIntro")) {
            scene->setActive(true);
            co_await WaitForSeconds{cut->seconds};
            scene->setActive(false);
        }
    }
    // Scenery and camera come back in the reverse order of their going, even when no cut scene was
    // played or its entry was missing.
    if (city) showLevelScenery(true);
    switchDrivingCamera(true);

    if (missing_.has(gm.cameraFocus, "GameManager.cameraFocus")) {
        if (auto* chase = gm.cameraFocus->getComponent<ChaseCamera>();
            missing_.has(chase, "GameManager.cameraFocus (its chase camera)")) {
            chase->distance = fineChaseDistance(gm.vihcleIndex);
            chase->height = kFineChaseHeight;
        }
    }
    if (missing_.has(gm.kivoUI, "GameManager.kivoUI")) gm.kivoUI->setActive(true);
    if (missing_.has(gm.finePanel, "GameManager.finePanel")) gm.finePanel->setActive(true);
}

Sequence SpeedFineTrigger::CaptureAndShow() {
    // The frame is fully drawn by now, without the driving controls hidden earlier in it.
    co_await WaitForEndOfFrame{};
    // Each photo is a texture of its own; the one it replaces goes with its last holder.
    std::shared_ptr<Texture> photo = engine().service<Screen>().captureLastFrame();
    photo->name = "SpeedCameraPhoto";
    if (missing_.has(screenshotImage, "screenshotImage")) screenshotImage->texture = photo;
    // The read-out is copied as text when the photo is taken, so later changes to KMHtext do not
    // reach the panel.
    if (missing_.has(speedText, "speedText") && missing_.has(KMHtext, "KMHtext"))
        speedText->setText(KMHtext->text());
}

void SpeedFineTrigger::showLevelScenery(bool shown) {
    // Only the first child of the level's root is switched; the root and its other children keep
    // their state.
    SceneObject* root = missing_.entry(gm_->levels, LevelManager::levelNo, "GameManager.levels");
    if (!root) return;
    if (SceneObject* scenery = root->child(0);
        missing_.has(scenery, "GameManager.levels (child 0)"))
        scenery->setActive(shown);
}

void SpeedFineTrigger::switchDrivingCamera(bool on) {
    if (!missing_.has(gm_->kivoCamera, "GameManager.kivoCamera")) return;
    // Only the camera component is disabled, and its object stays active.
    if (auto* camera = gm_->kivoCamera->getComponent<Camera>();
        missing_.has(camera, "GameManager.kivoCamera (its camera)"))
        camera->setEnabled(on);
}

const TypeInfo& SpeedFineTrigger::typeInfo() const {
    static const TypeInfo info = TypeBuilder<SpeedFineTrigger>("SpeedFineTrigger")
                                     .field("cameraImage", &SpeedFineTrigger::cameraImage)
                                     .field("screenshotImage", &SpeedFineTrigger::screenshotImage)
                                     .field("speedLimit", &SpeedFineTrigger::speedLimit)
                                     .field("speedText", &SpeedFineTrigger::speedText)
                                     .field("KMHtext", &SpeedFineTrigger::KMHtext)
                                     .build();
    return info;
}

}  // namespace bd
