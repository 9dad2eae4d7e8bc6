#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Time.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/SdkEvent.h"
#include "platform/sdk/SdkSettings.h"

namespace bd {

class MobileAds;

// A loaded interstitial, app-open, rewarded or rewarded-interstitial ad. It can be shown
// once; it cannot be shown again once it has been shown, once showing it failed, once it
// expired, or once destroyed. Its events are raised on the main thread; a destroyed ad
// raises none.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    using RewardHandler = std::function<void(const Reward&)>;

    // Made by MobileAds when a load succeeds.
    FullScreenAd(MobileAds& sdk, AdFormat format, std::string adUnitId, std::string responseInfo,
                 Ticks loadedAt);
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;
    virtual ~FullScreenAd() = default;

    AdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    // The network's description of the response that filled this ad; empty when none.
    const std::string& responseInfo() const { return responseInfo_; }

    bool canShowAd() const;
    // Shows the ad full screen. The rewarded formats take the handler that hears of the
    // reward when the user has watched to it.
    void show();
    void show(RewardHandler onUserEarnedReward);
    // Lets go of the ad: it raises nothing more and can no longer be shown.
    void destroy();
    bool destroyed() const { return destroyed_; }

    SdkEvent<const AdValue&> paid;
    SdkEvent<> impressionRecorded;
    SdkEvent<> clicked;
    SdkEvent<> opened;
    SdkEvent<> closed;
    SdkEvent<const AdError&> failedToShow;

  private:
    friend class MobileAds;
    void clearHandlers();

    MobileAds& sdk_;
    AdFormat format_;
    std::string adUnitId_;
    std::string responseInfo_;
    Ticks loadedAt_;
    bool shown_ = false;
    bool showFailed_ = false;
    bool destroyed_ = false;
};

// The four formats as types of their own, so that a handler for one cannot be attached to
// another by mistake.
template <AdFormat F>
class FormatAd : public FullScreenAd {
  public:
    static constexpr AdFormat kFormat = F;
    using FullScreenAd::FullScreenAd;
};
using InterstitialAd = FormatAd<AdFormat::Interstitial>;
using AppOpenAd = FormatAd<AdFormat::AppOpen>;
using RewardedAd = FormatAd<AdFormat::Rewarded>;
using RewardedInterstitialAd = FormatAd<AdFormat::RewardedInterstitial>;

}  // namespace bd
