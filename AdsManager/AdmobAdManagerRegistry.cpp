/*
 * Publishes the manager's operations and fields under text names, so that code holding only a name
 * can call the one or read and write the other. The first call to typeInfo() builds the table and
 * later calls hand back the same one. Entries pair a string with a member pointer, which belongs
 * to no particular manager, so one table serves whichever instance it is applied to. The compiler
 * checks the pointers but not the strings: renaming a member breaks the build here, while a
 * mistyped string goes unnoticed.
 */
#include "AdsManager/AdmobAdManager.h"

namespace bd {

// Being a member function, this may take pointers to private state such as bannerInc, which
// outside code could not. The operations listed take no arguments and return nothing. Two of the
// strings, DelayInAppOpen and LoadRewardedInterstitialAd, are also the texts this class passes to
// invoke(), so a change to either spelling has to be made in both places. The dependencyStatus
// entry relies on the FieldCodec specialization in the class header, which turns the enum into its
// name and back.
const TypeInfo& AdmobAdManager::typeInfo() const {
    using M = AdmobAdManager;
    // The deprecated smart banner stays reachable by name, as every public operation is.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    static const TypeInfo info =
        TypeBuilder<M>("AdmobAdManager")
            .op("ShowAdmobInterstitialAd", &M::ShowAdmobInterstitialAd)
            .op("ShowRewardedVideoAd", &M::ShowRewardedVideoAd)
            .op("ShowAdMobBannerTopLeft", &M::ShowAdMobBannerTopLeft)
            .op("ShowAdMobBannerTopRight", &M::ShowAdMobBannerTopRight)
            .op("ShowAdmobAdpativeBannerTop", &M::ShowAdmobAdpativeBannerTop)
            .op("HideAdmobTopLeftBanner", &M::HideAdmobTopLeftBanner)
            .op("HideAdmobTopRightBanner", &M::HideAdmobTopRightBanner)
            .op("ShowAdMobRectangleBannerBottomLeft", &M::ShowAdMobRectangleBannerBottomLeft)
            .op("InitAds", &M::InitAds)
            .op("LoadInterstitialAd", &M::LoadInterstitialAd)
            .op("LoadAppOpenAd", &M::LoadAppOpenAd)
            .op("showAdmobAppOpenAd", &M::showAdmobAppOpenAd)
            .op("LoadRewardedAd", &M::LoadRewardedAd)
            .op("LoadRewardedInterstitialAd", &M::LoadRewardedInterstitialAd)
            .op("ShowRewardedInterstitialAd", &M::ShowRewardedInterstitialAd)
            .op("Show_RewardedVideoAd_RewardedIntersitialAd",
                &M::Show_RewardedVideoAd_RewardedIntersitialAd)
            .op("ShowAdMobRectangleBannerBottomRight", &M::ShowAdMobRectangleBannerBottomRight)
            .op("ShowAdmobAdpativeBannerTopCustomWidth", &M::ShowAdmobAdpativeBannerTopCustomWidth)
            .op("ShowAdmobSmartBannerTop", &M::ShowAdmobSmartBannerTop)
            .op("HideAdmobBottomLeftBanner", &M::HideAdmobBottomLeftBanner)
            .op("HideAdmobBottomRightBanner", &M::HideAdmobBottomRightBanner)
            .op("HideAdmobTopBanner", &M::HideAdmobTopBanner)
            .op("HideAllAdmobBanners", &M::HideAllAdmobBanners)
            .op("DelayInAppOpen", &M::DelayInAppOpen)
            // Settings.
            .field("ShowTestAds", &M::ShowTestAds)
            .field("showLoadingAdsPanel", &M::showLoadingAdsPanel)
            .field("stopShowingAds", &M::stopShowingAds)
            .field("interstitialAdID", &M::interstitialAdID)
            .field("RewardeInterstitialAdID", &M::RewardeInterstitialAdID)
            .field("wantToShowRewardedInterstitialAd", &M::wantToShowRewardedInterstitialAd)
            .field("rewardedVideoID", &M::rewardedVideoID)
            .field("wantToShowVideoAd", &M::wantToShowVideoAd)
            .field("appOpenAdID", &M::appOpenAdID)
            .field("showAppOpenAd", &M::showAppOpenAd)
            .field("admobBannerIds", &M::admobBannerIds)
            // State, public and private, for the runner's expectations.
            .field("bannerViewTopLeftShowing", &M::bannerViewTopLeftShowing)
            .field("bannerViewTopRightShowing", &M::bannerViewTopRightShowing)
            .field("bannerViewFullAdaptiveTopLoaded", &M::bannerViewFullAdaptiveTopLoaded)
            .field("bannerViewFullAdaptiveTopShowing", &M::bannerViewFullAdaptiveTopShowing)
            .field("dependencyStatus", &M::dependencyStatus)
            .field("firebaseInitialized", &M::firebaseInitialized)
            .field("isLoadingIntersitialAd", &M::isLoadingIntersitialAd)
            .field("wentToBackground", &M::wentToBackground)
            .field("isLoadingRewardedINtersitialAd", &M::isLoadingRewardedINtersitialAd)
            .field("isLoadedRewardedIntersitialAd", &M::isLoadedRewardedIntersitialAd)
            .field("retryAttemptRewarded", &M::retryAttemptRewarded)
            .field("currentTimeScale", &M::currentTimeScale)
            .field("bannerViewTopLeftLoaded", &M::bannerViewTopLeftLoaded)
            .field("bannerViewTopRightLoaded", &M::bannerViewTopRightLoaded)
            .field("bannerViewRectangleBottomLeftLoaded", &M::bannerViewRectangleBottomLeftLoaded)
            .field("bannerViewRectangleBottomLeftShowing", &M::bannerViewRectangleBottomLeftShowing)
            .field("bannerViewRectangleBottomRightLoaded", &M::bannerViewRectangleBottomRightLoaded)
            .field("bannerViewRectangleBottomRightShowing",
                   &M::bannerViewRectangleBottomRightShowing)
            .field("bannerViewCustomWidthAdaptiveTopLoaded",
                   &M::bannerViewCustomWidthAdaptiveTopLoaded)
            .field("bannerViewCustomWidthAdaptiveTopShowing",
                   &M::bannerViewCustomWidthAdaptiveTopShowing)
            .field("bannerViewSmartTopLoaded", &M::bannerViewSmartTopLoaded)
            .field("bannerViewSmartTopShowing", &M::bannerViewSmartTopShowing)
            .field("bannerInc", &M::bannerInc)
            .build();
#pragma GCC diagnostic pop
    // The table is a function-local static, so the reference stays good after this call and after
    // the manager itself is destroyed. Its construction runs once even if two threads arrive
    // together. The warning setting is restored before this point, so the deprecation exemption
    // covers the table alone. Held ads, banner views and holdingTimeScale have no entry and cannot
    // be reached by name.
    return info;
}

}  // namespace bd
