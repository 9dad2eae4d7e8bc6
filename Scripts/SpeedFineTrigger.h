#pragma once

#include <optional>

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"

namespace bd {

class GameManager;
class RawImage;
class SceneObject;
class Text;

// The city cut scene (an entry of `cutSceneIntro`) that follows a fine at a city level,
// and how long it runs; none for the levels without one.
struct FineCutScene {
    int entry;
    double seconds;
};
std::optional<FineCutScene> fineCutScene(int cityLevel);

// The chase camera's distance behind the bus of each bus index; the height is the same
// for all of them.
float fineChaseDistance(int bus);
inline constexpr float kFineChaseHeight = 2.59f;

// A speed camera on the route: every pass of the player's bus clicks, and a bus faster
// than the limit is stopped, photographed and shown the fine panel.
class SpeedFineTrigger : public Behaviour {
  public:
    SceneObject* cameraImage = nullptr;
    RawImage* screenshotImage = nullptr;
    // km/h, as the vehicle kit's speedometer reads.
    float speedLimit = 60;
    Text* speedText = nullptr;
    Text* KMHtext = nullptr;

    void onTriggerEnter(Collider& other) override;

    // From the stop to the fine panel: the photo, the level's cut scene if it has one,
    // then the driving view back with the fine panel over it.
    Sequence DelayScene();
    // Photographs the screen at the end of the frame and puts the photo and the speed
    // read-out on the fine panel.
    Sequence CaptureAndShow();

    const TypeInfo& typeInfo() const override;

  private:
    void showLevelScenery(bool shown);
    void switchDrivingCamera(bool on);

    GameManager* gm_ = nullptr;
    MissingRefs missing_{"SpeedFineTrigger"};
};

}  // namespace bd
