#include "platform/sdk/BannerView.h"

#include "platform/sdk/MobileAds.h"

namespace bd {

BannerView::BannerView(MobileAds& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::loadAd(const AdRequest&) {
    if (destroyed_) return;
    sdk_.record(AdFormat::Banner, "load " + adUnitId_);
    const AdFormatSettings& s = sdk_.settings(AdFormat::Banner);
    const std::uint64_t load = ++loads_;
    const bool filled = s.fill;
    sdk_.postReport(s.latency,
                    [self = shared_from_this(), load, filled] { self->report(load, filled); });
}

void BannerView::report(std::uint64_t load, bool filled) {
    if (destroyed_ || load != loads_) return;
    if (filled) {
        loaded_ = true;
        visible_ = true;
        sdk_.event(AdFormat::Banner, "loaded");
        adLoaded.raise();
    } else {
        loaded_ = false;
        sdk_.event(AdFormat::Banner, "load-failed");
        adLoadFailed.raise(AdError{adError::kNoFill, "No fill."});
    }
}

void BannerView::show() {
    if (destroyed_) return;
    sdk_.record(AdFormat::Banner, "show");
    visible_ = true;
}

void BannerView::hide() {
    if (destroyed_) return;
    sdk_.record(AdFormat::Banner, "hide");
    visible_ = false;
}

void BannerView::destroy() {
    if (destroyed_) return;
    sdk_.record(AdFormat::Banner, "destroy");
    destroyed_ = true;
    adLoaded.clear();
    adLoadFailed.clear();
}

}  // namespace bd
