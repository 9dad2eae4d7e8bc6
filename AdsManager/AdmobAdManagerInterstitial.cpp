// Interstitial and app-open ads, and the rule that shows an app-open ad when the player
// comes back to the game from the background.

#include "AdsManager/AdmobAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/sdk/MobileAds.h"

namespace bd {

void AdmobAdManager::LoadInterstitialAd() {
    // The flag stays set while a loaded interstitial waits to be shown, so this also
    // keeps a ready ad from being thrown away for a new one.
    if (stopShowingAds || isLoadingIntersitialAd) return;
    log().info("loading intersitial ad");
    isLoadingIntersitialAd = true;
    destroyHeld(_interstitialAd);
    applyIdRule(interstitialAdID, kTestInterstitialId);
    ads().load<InterstitialAd>(
        interstitialAdID, AdRequest{},
        whileAlive([](AdmobAdManager& m, std::shared_ptr<InterstitialAd> ad,
                      const std::optional<AdError>& error) {
            if (ad && !error) {
                m.log().info("Interstitial ad loaded with response : " + ad->responseInfo());
                m._interstitialAd = ad;
                m.RegisterReloadHandler(ad);
                return;
            }
            // No retry: the next show request asks for a new load.
            m.log().info("interstitial ad failed to load an ad with error : " +
                         (error ? error->toString() : std::string()));
            m.isLoadingIntersitialAd = false;
        }));
}

void AdmobAdManager::RegisterReloadHandler(const std::shared_ptr<InterstitialAd>& interstitialAd) {
    interstitialAd->paid.add(whileAlive([](AdmobAdManager& m, const AdValue& paid) {
        const double value = static_cast<double>(paid.micros) / 1000000;
        m.log().info("Interstitial Revenue: " + formatDouble(value) + " " + paid.currencyCode);
        m.sendRevenue(value, paid.currencyCode);
    }));
    interstitialAd->opened.add(whileAlive([](AdmobAdManager& m) {
        m.isLoadingIntersitialAd = false;
        m.wentToBackground = false;
        m.log().info("Intersitial ad opened");
    }));
    interstitialAd->closed.add(whileAlive([](AdmobAdManager& m) {
        m.isLoadingIntersitialAd = false;
        m.wentToBackground = false;
        m.LoadInterstitialAd();
        m.log().info("intersitial ad closed");
    }));
    interstitialAd->failedToShow.add(whileAlive([](AdmobAdManager& m, const AdError&) {
        m.isLoadingIntersitialAd = false;
        m.wentToBackground = false;
        m.log().info("fail To load");
        m.LoadInterstitialAd();
        m.log().info("intersitial ad fail to load");
    }));
}

void AdmobAdManager::ShowAdmobInterstitialAd() {
    if (stopShowingAds) return;
    startSequence(showInstersitialAd());
}

// Runs on the manager, so it outlives the scene of whoever asked.
Sequence AdmobAdManager::showInstersitialAd() {
    if (showLoadingAdsPanel) co_await WaitForSecondsRealtime{2};
    // A request while the held interstitial is still up waits for it to close: the load it
    // would start destroys the ad on the screen, whose closed event would then never come.
    while (_interstitialAd && ads().fullScreenAd() == _interstitialAd.get())
        co_await WaitForNextFrame{};
    if (_interstitialAd && _interstitialAd->canShowAd()) {
        _interstitialAd->show();
        co_return;
    }
    LoadInterstitialAd();
    wentToBackground = false;
}

void AdmobAdManager::LoadAppOpenAd() {
    // No loading flag: every call starts a new load.
    if (stopShowingAds) return;
    destroyHeld(appOpenAd);
    applyIdRule(appOpenAdID, kTestAppOpenId);
    ads().load<AppOpenAd>(appOpenAdID, AdRequest{},
                          whileAlive([](AdmobAdManager& m, std::shared_ptr<AppOpenAd> ad,
                                        const std::optional<AdError>& error) {
                              // A failed load is left for the next return.
                              if (!ad || error) return;
                              m.appOpenAd = ad;
                              m.RegisterEventHandlers(ad);
                          }));
}

void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
    ad->failedToShow.add(whileAlive([](AdmobAdManager& m, const AdError& error) {
        m.LoadAppOpenAd();
        m.log().info("App open ad failed to open full screen content with error : " +
                     error.toString());
    }));
}

void AdmobAdManager::showAdmobAppOpenAd() {
    if (stopShowingAds) return;
    if (appOpenAd && appOpenAd->canShowAd()) {
        appOpenAd->show();
        return;
    }
    LoadAppOpenAd();
    log().info("App open ad is not ready yet.");
}

void AdmobAdManager::onAppPause(bool paused) {
    if (stopShowingAds || !showAppOpenAd) return;
    if (paused) {
        wentToBackground = true;
        return;
    }
    // Two returns close together run the check once, from the later one.
    cancelInvoke("DelayInAppOpen");
    invoke("DelayInAppOpen", 0.15);
}

// The flag is not cleared here: every return tries the app-open ad until a full-screen
// ad's own event clears it.
void AdmobAdManager::DelayInAppOpen() {
    if (wentToBackground) showAdmobAppOpenAd();
}

}  // namespace bd
