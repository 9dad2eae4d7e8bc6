/*
 * Ties a shared ad banner to this component's enabled state: enabling asks the ad manager to show
 * it, disabling asks it to hide, and the manager is looked up anew each time.
 */
#include "AdsManager/RectBanner.h"

#include "AdsManager/AdmobAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bd {

const TypeInfo& RectBanner::typeInfo() const {
    static const TypeInfo info = TypeBuilder<RectBanner>("RectBanner").build();
    return info;
}

void RectBanner::onEnable() {
    AdmobAdManager* ads = AdmobAdManager::instance.get();
    if (!ads) {
        // Repeated enabling without a manager logs one warning per component, as nothing clears
        // the flag.
        if (!warned_) {
            warned_ = true;
            engine().log().warning("RectBanner on " + object().path() +
                                   ": no AdmobAdManager instance; the banner is not shown");
        }
        return;
    }
    ads->ShowAdMobRectangleBannerBottomLeft();
}

void RectBanner::onDisable() {
    if (AdmobAdManager* ads = AdmobAdManager::instance.get()) ads->HideAdmobBottomLeftBanner();
}

}  // namespace bd
