// How the simulated network puts a full-screen ad on the screen and takes it off again.
//
// Without the trip to the background, one frame after show():   opened, paid, impression;
// and once the watch time has passed:                           reward, closed.
// With it, the app hears it went to the background first and the ad's events follow a
// frame later; at the end the reward comes, the app hears it is back, and closed follows
// a frame later — as a phone reports an ad that takes over the screen.

#include "platform/core/Engine.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SdkEventQueue.h"

namespace bd {

namespace {
bool isRewardedKind(AdFormat f) {
    return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}
}  // namespace

void MobileAds::present(FullScreenAd& ad, FullScreenAd::RewardHandler onReward) {
    record(ad.format(), "show");
    if (ad.destroyed_) return;
    const AdFormatSettings& s = settings(ad.format());
    if (ad.shown_) return refuse(ad, {adError::kAlreadyShown, "The ad has already been shown."});
    if (ad.showFailed_) return refuse(ad, {adError::kShowFailed, "The ad could not be shown."});
    if (expired(ad)) return refuse(ad, {adError::kExpired, "The ad has expired."});
    if (showing_) return refuse(ad, {adError::kAnotherAdShowing, "Another ad is showing."});
    if (s.showFail) return refuse(ad, {adError::kShowFailed, "The ad could not be shown."});

    ad.shown_ = true;
    auto self = ad.shared_from_this();
    showing_ = self;
    const AdFormatSettings taken = s;  // later setting changes do not reach a shown ad
    if (taken.background) {
        engine_.queueAppPause(true);
        queue_.post(0, [this, self, taken] {
            queue_.post(0, [this, self, taken] { presentNow(self, taken); });
        });
    } else {
        queue_.post(0, [this, self, taken] { presentNow(self, taken); });
    }
    queue_.post(taken.watch,
                [this, self, taken, reward = std::move(onReward)] { finish(self, taken, reward); });
}

void MobileAds::refuse(FullScreenAd& ad, AdError error) {
    ad.showFailed_ = true;
    queue_.post(0, [this, self = ad.shared_from_this(), error] {
        if (self->destroyed_) return;
        event(self->format(), "show-failed");
        self->failedToShow.raise(error);
    });
}

void MobileAds::presentNow(const std::shared_ptr<FullScreenAd>& ad, const AdFormatSettings& s) {
    // Each event is checked again: a handler of the one before may destroy the ad.
    if (ad->destroyed_) return;
    event(ad->format(), "opened");
    ad->opened.raise();
    if (ad->destroyed_) return;
    if (s.paidMicros) {
        const AdValue value{*s.paidMicros, s.paidCurrency, AdValuePrecision::Precise};
        event(ad->format(), "paid " + std::to_string(value.micros) + " " + value.currencyCode);
        ad->paid.raise(value);
        if (ad->destroyed_) return;
    }
    event(ad->format(), "impression");
    ad->impressionRecorded.raise();
}

void MobileAds::finish(const std::shared_ptr<FullScreenAd>& ad, const AdFormatSettings& s,
                       const FullScreenAd::RewardHandler& onReward) {
    if (isRewardedKind(ad->format()) && s.reward && onReward && !ad->destroyed_) {
        event(ad->format(), "reward");
        onReward(Reward{"coins", 10});
    }
    if (s.background) {
        engine_.queueAppPause(false);
        queue_.post(0, [this, ad] { close(ad); });
    } else {
        close(ad);
    }
}

void MobileAds::close(const std::shared_ptr<FullScreenAd>& ad) {
    if (showing_ == ad) showing_.reset();
    if (ad->destroyed_) return;
    event(ad->format(), "closed");
    ad->closed.raise();
}

}  // namespace bd
