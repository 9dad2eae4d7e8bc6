#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AdTypes.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/RecentWindow.h"
#include "platform/sdk/SdkSettings.h"

namespace bd {

class Engine;
class SdkEventQueue;

// One call the game made on the ad network, as it is reported on the change feed:
// kind "ad-call", subject the format's name, value "load UNIT", "show", "hide",
// "destroy", "create SIZE POSITION". Calls that belong to no format use the subject "sdk".
struct AdCall {
    std::string subject;
    std::string what;
};

// A banner on the screen now, for the screen printer.
struct ShownBanner {
    std::string adUnitId;
    AdSize size;
    AdPosition position;
};

// The simulated mobile ad network: initialisation, banner views and the four full-screen
// formats. It behaves as SdkSettings says at the moment of each call, reports every
// outcome after its latency in real time through the SdkEventQueue, and records the calls
// the game makes: the latest of them, and for every format a count of each verb and its
// last load, so that a run of any length holds the same few kilobytes. Engine service;
// main thread only.
class MobileAds {
  public:
    template <class Ad>
    using LoadHandler = std::function<void(std::shared_ptr<Ad>, const std::optional<AdError>&)>;

    explicit MobileAds(Engine& engine);
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // The simulation raises every event on the main thread whatever this says; the option
    // is recorded so that a run shows whether the game asked for it.
    void setRaiseAdEventsOnMainThread(bool onMainThread);
    bool raiseAdEventsOnMainThread() const { return onMainThread_; }
    // Completes on the main thread at the start of the next frame.
    void initialize(std::function<void()> onComplete);
    bool initialized() const { return initialized_; }

    // Loads an interstitial, app-open, rewarded or rewarded-interstitial ad (Ad is one of
    // the four classes). The handler gets the ad, or none and the error, once the format's
    // latency has passed.
    template <class Ad>
    void load(const std::string& adUnitId, const AdRequest& request, LoadHandler<Ad> onLoaded) {
        loadAny(Ad::kFormat, adUnitId, request,
                [done = std::move(onLoaded)](std::shared_ptr<FullScreenAd> ad,
                                             const std::optional<AdError>& error) {
                    if (done) done(std::static_pointer_cast<Ad>(std::move(ad)), error);
                });
    }
    std::shared_ptr<BannerView> createBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position);

    // What the game did, for tests and the runner: the latest calls, oldest first (total()
    // counts them all), and how many calls on the format began with the verb ("load",
    // "show" ...: a call's first word).
    const RecentWindow<AdCall>& calls() const { return calls_; }
    int callCount(AdFormat format, std::string_view verb) const;
    // The unit of the last load of the format; empty before the first.
    std::string lastLoadedUnit(AdFormat format) const;
    const AdRequest* lastRequest(AdFormat format) const;

    // What is on the screen: the full-screen ad that is up, and the banners showing.
    const FullScreenAd* fullScreenAd() const { return showing_.get(); }
    std::vector<ShownBanner> shownBanners() const;
    // The user taps the full-screen ad that is up; false when none is. The ad's clicked
    // event follows in the next frame.
    bool clickFullScreenAd();

  private:
    friend class FullScreenAd;
    friend class BannerView;

    void loadAny(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                 LoadHandler<FullScreenAd> onLoaded);
    std::shared_ptr<FullScreenAd> makeAd(AdFormat format, const std::string& adUnitId);
    const AdFormatSettings& settings(AdFormat format) const;
    void record(AdFormat format, std::string what);
    void recordSdk(std::string what);
    void keep(std::string subject, std::string what);
    void event(AdFormat format, std::string_view what) const;
    void postReport(double delaySeconds, std::function<void()> report);
    bool expired(const FullScreenAd& ad) const;
    void present(FullScreenAd& ad, FullScreenAd::RewardHandler onReward);
    void refuse(FullScreenAd& ad, AdError error);
    void presentNow(const std::shared_ptr<FullScreenAd>& ad, const AdFormatSettings& s);
    void finish(const std::shared_ptr<FullScreenAd>& ad, const AdFormatSettings& s,
                const FullScreenAd::RewardHandler& onReward);
    void close(const std::shared_ptr<FullScreenAd>& ad);

    Engine& engine_;
    SdkEventQueue& queue_;
    bool onMainThread_ = false;
    bool initialized_ = false;
    std::uint64_t responses_ = 0;
    RecentWindow<AdCall> calls_;
    std::map<std::pair<std::string, std::string>, int, std::less<>> counts_;  // subject, verb
    std::map<AdFormat, std::string> lastUnits_;
    std::vector<std::pair<AdFormat, AdRequest>> lastRequests_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::shared_ptr<FullScreenAd> showing_;
};

}  // namespace bd
