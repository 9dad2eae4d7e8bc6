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
    engine().log().info("loading intersitial ad");
    isLoadingIntersitialAd = true;
    if (_interstitialAd) {
        _interstitialAd->destroy();
        _interstitialAd.reset();
    }
    applyIdRule(interstitialAdID, kTestInterstitialId);
    ads().load<InterstitialAd>(
        interstitialAdID, AdRequest{},
        [me = self()](std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
            AdmobAdManager* m = me.get();
            if (!m) return;
            if (ad && !error) {
                m->engine().log().info("Interstitial ad loaded with response : " +
                                       ad->responseInfo());
                m->_interstitialAd = ad;
                m->RegisterReloadHandler(ad);
            } else {
                m->engine().log().info("interstitial ad failed to load an ad with error : " +
                                       (error ? error->toString() : std::string()));
                m->isLoadingIntersitialAd = false;
            }
        });
}

void AdmobAdManager::RegisterReloadHandler(const std::shared_ptr<InterstitialAd>& interstitialAd) {
    const auto me = self();
    interstitialAd->paid.add([me](const AdValue& paid) {
        AdmobAdManager* m = me.get();
        if (!m) return;
        const double value = static_cast<double>(paid.micros) / 1000000;
        m->engine().log().info("Interstitial Revenue: " + formatDouble(value) + " " +
                               paid.currencyCode);
        m->sendRevenue(value, paid.currencyCode);
    });
    interstitialAd->opened.add([me] {
        AdmobAdManager* m = me.get();
        if (!m) return;
        m->isLoadingIntersitialAd = false;
        m->wentToBackground = false;
        m->engine().log().info("Intersitial ad opened");
    });
    interstitialAd->closed.add([me] {
        AdmobAdManager* m = me.get();
        if (!m) return;
        m->isLoadingIntersitialAd = false;
        m->wentToBackground = false;
        m->LoadInterstitialAd();
        m->engine().log().info("intersitial ad closed");
    });
    interstitialAd->failedToShow.add([me](const AdError&) {
        AdmobAdManager* m = me.get();
        if (!m) return;
        m->isLoadingIntersitialAd = false;
        m->wentToBackground = false;
        m->engine().log().info("fail To load");
        m->LoadInterstitialAd();
        m->engine().log().info("intersitial ad fail to load");
    });
}

void AdmobAdManager::ShowAdmobInterstitialAd() {
    if (stopShowingAds) return;
    startSequence(showInstersitialAd());
}

// Runs on the manager, so it outlives the scene of whoever asked.
Sequence AdmobAdManager::showInstersitialAd() {
    if (showLoadingAdsPanel) co_await WaitForSecondsRealtime{2};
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
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    applyIdRule(appOpenAdID, kTestAppOpenId);
    ads().load<AppOpenAd>(
        appOpenAdID, AdRequest{},
        [me = self()](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
            AdmobAdManager* m = me.get();
            if (!m || !ad || error) return;  // a failed load is left for the next return
            m->appOpenAd = ad;
            m->RegisterEventHandlers(ad);
        });
}

void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
    ad->failedToShow.add([me = self()](const AdError& error) {
        AdmobAdManager* m = me.get();
        if (!m) return;
        m->LoadAppOpenAd();
        m->engine().log().info("App open ad failed to open full screen content with error : " +
                               error.toString());
    });
}

void AdmobAdManager::showAdmobAppOpenAd() {
    if (stopShowingAds) return;
    if (appOpenAd && appOpenAd->canShowAd()) {
        appOpenAd->show();
        return;
    }
    LoadAppOpenAd();
    engine().log().info("App open ad is not ready yet.");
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
