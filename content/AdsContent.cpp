#include "content/AdsContent.h"

#include "AdsManager/AdmobAdManager.h"
#include "AdsManager/GoogleMobileAdsConsentController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace bd {

void buildAdManager(Scene& scene) {
    // The manager moves its object out of the scene when it is created, so everything on
    // this object lives for the whole run, the consent flow included.
    SceneObject& object = scene.createRoot("AdmobAdManager");
    auto& ads = object.addComponent<AdmobAdManager>();
    ads.ShowTestAds = false;
    ads.showLoadingAdsPanel = false;
    ads.stopShowingAds = false;
    ads.interstitialAdID = "ca-app-pub-7310259441826315/4419872650";
    ads.RewardeInterstitialAdID = "ca-app-pub-7310259441826315/8062193517";
    ads.wantToShowRewardedInterstitialAd = true;
    ads.rewardedVideoID = "ca-app-pub-7310259441826315/2936071448";
    ads.wantToShowVideoAd = true;
    ads.appOpenAdID = "ca-app-pub-7310259441826315/6190538274";
    ads.showAppOpenAd = true;
    ads.admobBannerIds = {"ca-app-pub-7310259441826315/1184905326",
                          "ca-app-pub-7310259441826315/5723416690",
                          "ca-app-pub-7310259441826315/3097752184"};
    object.addComponent<GoogleMobileAdsConsentController>();
}

}  // namespace bd
