/*
 * Builds a text list of what the ad and consent services are showing, read afresh on each call.
 * The full-screen ad comes first, then the banners in the order the ad service lists them, then
 * the consent form. A service the engine does not have adds no line.
 */
#include "platform/sdk/AdScreen.h"

#include "platform/core/Engine.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/MobileAds.h"

namespace bd {

std::vector<std::string> adScreenLines(const Engine& engine) {
    std::vector<std::string> lines;
    if (const MobileAds* ads = engine.findService<MobileAds>()) {
        if (const FullScreenAd* ad = ads->fullScreenAd()) {
            lines.push_back("ad up: " + std::string(adFormatName(ad->format())));
        }
        for (const ShownBanner& b : ads->shownBanners()) {
            lines.push_back("banner " + std::string(adPositionName(b.position)) + ": " +
                            b.size.describe());
        }
    }
    if (const auto* consent = engine.findService<ConsentInformation>();
        consent && consent->formShowing()) {
        lines.push_back("consent form up");
    }
    return lines;
}

}  // namespace bd
