/*
 * Runs one banner through loading, refreshing, showing and destruction. Each load takes a new
 * number and its result arrives later as a posted report, which may in turn post a refresh that
 * starts the next load. Reports and refreshes carry their load's number and do nothing once it is
 * outdated or the view is destroyed.
 */
#include "platform/sdk/BannerView.h"

#include "platform/sdk/MobileAds.h"

namespace bd {

BannerView::BannerView(MobileAds& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

// Every call is recorded, also one on a destroyed view, which then does nothing.
void BannerView::loadAd(const AdRequest&) {
    sdk_.record(AdFormat::Banner, "load " + adUnitId_);
    if (destroyed_) return;
    startLoad();
}

void BannerView::startLoad() {
    const AdFormatSettings& s = sdk_.settings(AdFormat::Banner);
    // With load 1 still pending, a second call makes loads_ 2, and report 1 is then ignored.
    const std::uint64_t load = ++loads_;
    // The outcome is decided when the load starts, not when it is reported.
    const bool filled = s.fill;
    // The captured shared pointer keeps the view alive until the report runs, so the view must be
    // owned by a shared_ptr.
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
    // A failed load is retried too. If a handler above started a new load, this refresh finds its
    // number outdated.
    if (const double every = sdk_.settings(AdFormat::Banner).refresh; every > 0) {
        sdk_.postReport(every, [self = shared_from_this(), load] { self->refresh(load); });
    }
}

// A load the game asked for since, or a destroy, ends the refreshing of the earlier one.
void BannerView::refresh(std::uint64_t after) {
    if (destroyed_ || after != loads_) return;
    sdk_.event(AdFormat::Banner, "refresh");
    startLoad();
}

void BannerView::show() {
    sdk_.record(AdFormat::Banner, "show");
    if (destroyed_) return;
    visible_ = true;
}

void BannerView::hide() {
    sdk_.record(AdFormat::Banner, "hide");
    if (destroyed_) return;
    visible_ = false;
}

void BannerView::destroy() {
    sdk_.record(AdFormat::Banner, "destroy");
    if (destroyed_) return;
    destroyed_ = true;
    adLoaded.clear();
    adLoadFailed.clear();
}

}  // namespace bd
