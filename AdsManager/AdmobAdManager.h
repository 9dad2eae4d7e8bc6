#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Handle.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/FullScreenAd.h"

namespace bd {

class BannerView;
class Log;
class MobileAds;

// The dependency status reads and writes as its name in the field registry.
template <>
struct FieldCodec<DependencyStatus> {
    static std::string toText(DependencyStatus v) { return std::string(dependencyStatusName(v)); }
    static bool fromText(std::string_view text, DependencyStatus& out, const FieldContext&);
};

// The one behaviour through which the game shows ads and sends analytics events. It sits
// on an object of the first scene, keeps that object across every scene load, and the
// rest of the game reaches it through `instance`. Every operation returns at once and
// reports nothing back: an ad that is not ready is simply not shown.
class AdmobAdManager : public Behaviour {
  public:
    // The manager; empty before the first one is created and after it is destroyed.
    static Handle<AdmobAdManager> instance;

    // The network's published test units.
    static constexpr std::string_view kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr std::string_view kTestInterstitialId =
        "ca-app-pub-3940256099942544/1033173712";
    static constexpr std::string_view kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";
    static constexpr std::string_view kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    static constexpr std::string_view kTestRewardedInterstitialId =
        "ca-app-pub-3940256099942544/5354046379";

    // Settings (scene values).
    bool ShowTestAds = false;
    bool showLoadingAdsPanel = false;
    bool stopShowingAds = false;
    std::string interstitialAdID;
    std::string RewardeInterstitialAdID;
    bool wantToShowRewardedInterstitialAd = false;
    std::string rewardedVideoID;
    bool wantToShowVideoAd = false;
    std::string appOpenAdID;
    bool showAppOpenAd = false;
    std::vector<std::string> admobBannerIds;

    // State that callers read.
    bool bannerViewTopLeftShowing = false;
    bool bannerViewTopRightShowing = false;
    bool bannerViewFullAdaptiveTopLoaded = false;
    bool bannerViewFullAdaptiveTopShowing = false;

    // Hooks.
    void onCreate() override;
    void onAppPause(bool paused) override;
    const TypeInfo& typeInfo() const override;

    // Operations the game calls.
    void ShowAdmobInterstitialAd();
    void ShowRewardedVideoAd();
    void LogEvent(const std::string& name);
    void ShowAdMobBannerTopLeft();
    void ShowAdMobBannerTopRight();
    void ShowAdmobAdpativeBannerTop();
    void HideAdmobTopLeftBanner();
    void HideAdmobTopRightBanner();
    void ShowAdMobRectangleBannerBottomLeft();

    // Further public operations.
    void InitAds();
    void LoadInterstitialAd();
    void LoadAppOpenAd();
    void showAdmobAppOpenAd();
    void LoadRewardedAd();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void Show_RewardedVideoAd_RewardedIntersitialAd();
    void ShowAdMobRectangleBannerBottomRight();
    void ShowAdmobAdpativeBannerTopCustomWidth();
    [[deprecated("smart banners are superseded by the adaptive top banner")]] void
    ShowAdmobSmartBannerTop();
    void HideAdmobBottomLeftBanner();
    void HideAdmobBottomRightBanner();
    void HideAdmobTopBanner();
    void HideAllAdmobBanners();
    // The app-open check after a return from the background, run as a delayed call.
    void DelayInAppOpen();

  private:
    friend class AdmobAdManagerProbe;  // tests read the private state
    // One banner slot: its view and flags, and the size and position it always has.
    struct BannerSlot {
        std::shared_ptr<BannerView> AdmobAdManager::*view;
        bool AdmobAdManager::*loaded;
        bool AdmobAdManager::*showing;
        AdSize (*size)();
        AdPosition position;
    };
    static const BannerSlot kBannerSlots[7];

    MobileAds& ads() const;
    Analytics& analytics() const;
    Log& log() const;
    Handle<AdmobAdManager> self() { return handleAs<AdmobAdManager>(); }
    // Wraps a handler for an SDK report: it runs on this manager, and not at all once the
    // manager is gone.
    template <class F>
    auto whileAlive(F handler) {
        return [me = self(), handler](auto&&... args) {
            if (AdmobAdManager* m = me.get()) handler(*m, args...);
        };
    }
    // The held ad of a format is destroyed before its replacement is loaded.
    template <class Ad>
    static void destroyHeld(std::shared_ptr<Ad>& ad) {
        if (!ad) return;
        ad->destroy();
        ad.reset();
    }
    void applyIdRule(std::string& id, std::string_view testId) const;

    // Start-up and analytics.
    void OnInitializationComp();
    void CheckForAdIds();
    void FireBaseInitilization();
    void gotReward();
    void rewardGarented();
    void sendRevenue(double value, const std::string& currency);
    void sendDirect(const std::string& name, std::vector<AnalyticsParameter> parameters);

    // Interstitial and app-open.
    Sequence showInstersitialAd();
    void RegisterReloadHandler(const std::shared_ptr<InterstitialAd>& interstitialAd);
    void RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad);

    // Rewarded and rewarded interstitial.
    Sequence showVideoAd();
    Sequence rewardedIntersitial();
    void RegisterVideoAdEventHandlers(const std::shared_ptr<RewardedAd>& ad);
    void RegisterEventHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad);
    void restoreTimeScale();

    // Banners.
    bool showSlot(const BannerSlot& slot);
    void hideSlot(const BannerSlot& slot);
    std::shared_ptr<BannerView> ShowAdmobBanner(const std::shared_ptr<BannerView>& view,
                                                AdSize size, AdPosition position);
    std::string nextBannerUnit();
    void ListenToAdEvents(const std::shared_ptr<BannerView>& view);
    void ChangeBannerBools(const BannerView* view, bool state);
    static AdRequest CreateAdRequest() { return {}; }

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;

    std::shared_ptr<InterstitialAd> _interstitialAd;
    bool isLoadingIntersitialAd = false;
    std::shared_ptr<AppOpenAd> appOpenAd;
    bool wentToBackground = false;

    std::shared_ptr<RewardedAd> _rewardedAd;
    std::shared_ptr<RewardedInterstitialAd> _rewardedInterstitialAd;
    bool isLoadingRewardedINtersitialAd = false;
    bool isLoadedRewardedIntersitialAd = false;
    int retryAttemptRewarded = 0;
    float currentTimeScale = 1;
    // Set while a rewarded-interstitial show holds the game at time scale 0 and has not
    // put the saved scale back: a second show request meanwhile keeps the saved scale
    // instead of saving the 0 the first one set.
    bool holdingTimeScale = false;

    std::shared_ptr<BannerView> bannerViewTopLeft;
    bool bannerViewTopLeftLoaded = false;
    std::shared_ptr<BannerView> bannerViewTopRight;
    bool bannerViewTopRightLoaded = false;
    std::shared_ptr<BannerView> bannerViewRectangleBottomLeft;
    bool bannerViewRectangleBottomLeftLoaded = false;
    bool bannerViewRectangleBottomLeftShowing = false;
    std::shared_ptr<BannerView> bannerViewRectangleBottomRight;
    bool bannerViewRectangleBottomRightLoaded = false;
    bool bannerViewRectangleBottomRightShowing = false;
    std::shared_ptr<BannerView> bannerViewFullAdaptiveTop;
    std::shared_ptr<BannerView> bannerViewCustomWidthAdaptiveTop;
    bool bannerViewCustomWidthAdaptiveTopLoaded = false;
    bool bannerViewCustomWidthAdaptiveTopShowing = false;
    std::shared_ptr<BannerView> bannerViewSmartTop;
    bool bannerViewSmartTopLoaded = false;
    bool bannerViewSmartTopShowing = false;
    int bannerInc = 0;
};

}  // namespace bd
