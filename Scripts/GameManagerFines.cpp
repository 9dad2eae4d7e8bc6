#include "AdsManager/AdmobAdManager.h"
#include "Scripts/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/Body.h"

namespace bd {

// Settling a fine costs nothing: the bus is released and the player drives on.
void GameManager::PayFine() {
    show(finePanel, false, "finePanel");
    if (!stoppedCar) return;
    if (Body* body = stoppedCar->object().getComponent<Body>()) body->linearDamping = 0;
    stoppedCar->handbrakeInput = 0;
    stoppedCar->brakeInput = 0;
    stoppedCar->startEngine();
}

void GameManager::PayFineShow() {
    show(watchAdPanel, true, "watchAdPanel");
    show(finePanel, false, "finePanel");
}

// The fine is settled at once, whatever becomes of the ad.
void GameManager::WatchAd() {
    if (AdmobAdManager* ads = AdmobAdManager::instance.get();
        missing_.has(ads, "AdmobAdManager.instance"))
        ads->ShowRewardedVideoAd();
    show(watchAdPanel, false, "watchAdPanel");
    PayFine();
}

}  // namespace bd
