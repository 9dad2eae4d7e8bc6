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

bool FullScreenAd::canShowAd() const {
    return !shown_ && !showFailed_ && !destroyed_ && !sdk_.expired(*this);
}

void FullScreenAd::show() {
    sdk_.present(*this, nullptr);
}

void FullScreenAd::show(RewardHandler onUserEarnedReward) {
    sdk_.present(*this, std::move(onUserEarnedReward));
}

void FullScreenAd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    sdk_.record(format_, "destroy");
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
