/*
 * Holds the state of one loaded ad and passes each request to show it to MobileAds, which sets the
 * shown and failed flags.
 */
#include "platform/sdk/FullScreenAd.h"

#include "platform/sdk/MobileAds.h"

namespace bd {

FullScreenAd::FullScreenAd(MobileAds& sdk, AdFormat format, std::string adUnitId,
                           std::string responseInfo, Ticks loadedAt)
    : sdk_(sdk),
      format_(format),
      adUnitId_(std::move(adUnitId)),
      responseInfo_(std::move(responseInfo)),
      loadedAt_(loadedAt) {}

// Asking is a call like any other: the record shows what the game was told.
bool FullScreenAd::canShowAd() const {
    // True speaks for this ad only: present() still refuses while another ad is up or the settings
    // make showing fail.
    const bool can = !shown_ && !showFailed_ && !destroyed_ && !sdk_.expired(*this);
    sdk_.record(format_, can ? "can-show true" : "can-show false");
    return can;
}

void FullScreenAd::show() {
    sdk_.present(*this, nullptr);
}

void FullScreenAd::show(RewardHandler onUserEarnedReward) {
    sdk_.present(*this, std::move(onUserEarnedReward));
}

void FullScreenAd::destroy() {
    sdk_.record(format_, "destroy");
    if (destroyed_) return;
    destroyed_ = true;
    // A handler that captured a shared_ptr to this ad would keep it alive, and clearing breaks
    // that cycle. SdkEvent::raise() walks a copy, so clearing from inside a handler does not
    // disturb its loop.
    clearHandlers();
}

void FullScreenAd::clearHandlers() {
    paid.clear();
    impressionRecorded.clear();
    clicked.clear();
    opened.clear();
    closed.clear();
    failedToShow.clear();
}

}  // namespace bd
