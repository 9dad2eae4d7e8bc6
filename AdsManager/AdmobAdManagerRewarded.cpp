// The two reward-bearing formats. Neither tells a caller anything: a reward is logged and
// sent to analytics, and whoever asked for the ad has granted its reward already.

#include "AdsManager/AdmobAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/sdk/MobileAds.h"

namespace bd {

namespace {
// The amount appears only in this log text; the analytics reward event carries its own fixed
// value.
std::string rewardText(const Reward& reward) {
    return "Type: " + reward.type + ", amount: " + formatDouble(reward.amount) + ".";
}
// A load can be reported with neither an ad nor an error, and the empty text keeps that case from
// reading an empty optional.
std::string errorText(const std::optional<AdError>& error) {
    return error ? error->toString() : std::string();
}
}  // namespace

// Runs at start-up and again after a rewarded ad closes or fails to show. The held ad goes first,
// so from here until the load reports success there is no rewarded ad and a show request finds
// nothing.
void AdmobAdManager::LoadRewardedAd() {
    // No loading flag: every call starts a new load.
    if (stopShowingAds || !wantToShowVideoAd) return;
    applyIdRule(rewardedVideoID, kTestRewardedId);
    destroyHeld(_rewardedAd);
    log().info("Loading the rewarded ad.");
    ads().load<RewardedAd>(
        rewardedVideoID, AdRequest{},
        whileAlive([](AdmobAdManager& m, std::shared_ptr<RewardedAd> ad,
                      const std::optional<AdError>& error) {
            // Success needs both an ad and no error; with either condition unmet, _rewardedAd is
            // left alone.
            if (!ad || error) {
                // No retry: the rewarded ad stays away until LoadRewardedAd runs again.
                m.log().error("Rewarded ad failed to load an ad with error : " + errorText(error));
                return;
            }
            m.log().info("Rewarded ad loaded with response : " + ad->responseInfo());
            m._rewardedAd = ad;
            m.RegisterVideoAdEventHandlers(ad);
        }));
}

void AdmobAdManager::RegisterVideoAdEventHandlers(const std::shared_ptr<RewardedAd>& ad) {
    ad->paid.add(whileAlive([](AdmobAdManager& m, const AdValue& paid) {
        // Micros are millionths of a currency unit: 12500 gives 0.0125. The cast comes before the
        // division because whole-number division would turn amounts under one unit into 0.
        const double value = static_cast<double>(paid.micros) / 1000000;
        m.log().info("Rewarded ad paid " + std::to_string(paid.micros) + " " + paid.currencyCode +
                     ".");
        m.log().info("Ad Paid Revenue: " + formatDouble(value) + " " + paid.currencyCode);
        m.sendRevenue(value, paid.currencyCode);
    }));
    ad->impressionRecorded.add(
        whileAlive([](AdmobAdManager& m) { m.log().info("Rewarded ad recorded an impression."); }));
    ad->clicked.add(
        whileAlive([](AdmobAdManager& m) { m.log().info("Rewarded ad was clicked."); }));
    ad->opened.add(whileAlive(
        [](AdmobAdManager& m) { m.log().info("Rewarded ad full screen content opened."); }));
    // Clearing wentToBackground keeps a pending DelayInAppOpen from putting an app-open ad up
    // right after this one. The reload then destroys the ad that has just closed and asks for its
    // successor.
    ad->closed.add(whileAlive([](AdmobAdManager& m) {
        m.wentToBackground = false;
        m.log().info("Rewarded ad full screen content closed.");
        m.LoadRewardedAd();
    }));
    ad->failedToShow.add(whileAlive([](AdmobAdManager& m, const AdError& error) {
        m.wentToBackground = false;
        m.log().error("Rewarded ad failed to open full screen content with error : " +
                      error.toString());
        m.LoadRewardedAd();
    }));
}

void AdmobAdManager::ShowRewardedVideoAd() {
    if (stopShowingAds || !wantToShowVideoAd) return;
    startSequence(showVideoAd());
}

// Readiness is checked after the wait, so an ad that finishes loading during those two seconds is
// still shown.
Sequence AdmobAdManager::showVideoAd() {
    if (showLoadingAdsPanel) co_await WaitForSecondsRealtime{2};
    if (_rewardedAd && _rewardedAd->canShowAd()) {
        _rewardedAd->show(whileAlive([](AdmobAdManager& m, const Reward& reward) {
            m.gotReward();
            m.rewardGarented();
            m.log().info("Rewarded ad rewarded the user. " + rewardText(reward));
        }));
        co_return;
    }
    // Nothing to show, and no load is asked for.
    wentToBackground = false;
}

void AdmobAdManager::LoadRewardedInterstitialAd() {
    // stopShowingAds does not gate this load.
    if (!wantToShowRewardedInterstitialAd) return;
    applyIdRule(RewardeInterstitialAdID, kTestRewardedInterstitialId);
    // One load at a time: a call made while a load is under way is dropped. Both outcomes of the
    // report clear the flag, so a failure does not block later loads.
    if (isLoadingRewardedINtersitialAd) return;
    // A ready ad is kept rather than replaced. All three conditions are needed: an ad already used
    // has its flag cleared, and one that can no longer be shown fails canShowAd(); either is
    // destroyed below and loaded anew.
    if (isLoadedRewardedIntersitialAd && _rewardedInterstitialAd &&
        _rewardedInterstitialAd->canShowAd()) {
        return;
    }
    isLoadedRewardedIntersitialAd = false;
    destroyHeld(_rewardedInterstitialAd);
    // Set before load() is called, so that a report always finds it set and has the last word in
    // clearing it.
    isLoadingRewardedINtersitialAd = true;
    log().info("Loading the rewarded interstitial ad.");
    AdRequest request;
    request.keywords.insert(std::string(AdRequest::kSampleKeyword));
    ads().load<RewardedInterstitialAd>(
        RewardeInterstitialAdID, request,
        whileAlive([](AdmobAdManager& m, std::shared_ptr<RewardedInterstitialAd> ad,
                      const std::optional<AdError>& error) {
            if (ad && !error) {
                m.log().info("Rewarded interstitial ad loaded with response : " +
                             ad->responseInfo());
                m._rewardedInterstitialAd = ad;
                m.isLoadingRewardedINtersitialAd = false;
                m.isLoadedRewardedIntersitialAd = true;
                m.RegisterEventHandlers(ad);
                return;
            }
            m.log().error("rewarded interstitial ad failed to load an ad with error : " +
                          errorText(error));
            m.isLoadingRewardedINtersitialAd = false;
            m.isLoadedRewardedIntersitialAd = false;
        }));
}

// Puts back the scale saved by rewardedIntersitial() and ends the hold together, so the next
// request saves a fresh scale. The saved value starts at 1.
void AdmobAdManager::restoreTimeScale() {
    engine().clock().setTimeScale(currentTimeScale);
    holdingTimeScale = false;
}

// The time scale the show sequence saved comes back when the ad records its impression or
// fails to show.
void AdmobAdManager::RegisterEventHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad) {
    ad->paid.add(whileAlive([](AdmobAdManager& m, const AdValue& paid) {
        // This format sends no revenue event.
        m.wentToBackground = false;
        m.log().info("Rewarded interstitial ad paid " + std::to_string(paid.micros) + " " +
                     paid.currencyCode + ".");
    }));
    ad->impressionRecorded.add(whileAlive([](AdmobAdManager& m) {
        m.restoreTimeScale();
        m.wentToBackground = false;
        m.log().info("Rewarded interstitial ad recorded an impression.");
    }));
    ad->clicked.add(whileAlive(
        [](AdmobAdManager& m) { m.log().info("Rewarded interstitial ad was clicked."); }));
    ad->opened.add(whileAlive([](AdmobAdManager& m) {
        m.wentToBackground = false;
        m.log().info("Rewarded interstitial ad full screen content opened.");
    }));
    ad->closed.add(whileAlive([](AdmobAdManager& m) {
        m.wentToBackground = false;
        m.rewardGarented();
        m.log().info("Rewarded interstitial ad full screen content closed.");
        // With the flag down, the next LoadRewardedInterstitialAd gets past its check for a ready
        // ad and replaces this one.
        m.isLoadedRewardedIntersitialAd = false;  // and no reload from here
    }));
    ad->failedToShow.add(whileAlive([](AdmobAdManager& m, const AdError& error) {
        m.wentToBackground = false;
        m.isLoadingRewardedINtersitialAd = false;
        m.restoreTimeScale();
        m.log().error("Rewarded interstitial ad failed to open full screen content with error : " +
                      error.toString());
    }));
}

void AdmobAdManager::ShowRewardedInterstitialAd() {
    if (stopShowingAds) return;
    startSequence(rewardedIntersitial());
}

// With the panel on and the game at scale 1, the first request saves 1 and sets 0. A second
// request a second later sees holdingTimeScale and leaves the saved 1 alone, so the restore brings
// back 1 and not 0.
Sequence AdmobAdManager::rewardedIntersitial() {
    Clock& clock = engine().clock();
    // A request made while an earlier one holds the game at 0 keeps the scale that one
    // saved; saving the 0 would leave the game paused for good.
    if (!holdingTimeScale) currentTimeScale = clock.timeScale();
    if (showLoadingAdsPanel) {
        clock.setTimeScale(0);
        holdingTimeScale = true;
        // The wait counts real time because game time stands still at scale 0, and a wait measured
        // in it would not end.
        co_await WaitForSecondsRealtime{2};
    }
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->canShowAd()) {
        _rewardedInterstitialAd->show(whileAlive([](AdmobAdManager& m, const Reward& reward) {
            m.log().info("Rewarded interstitial ad rewarded the user. " + rewardText(reward));
            m.isLoadedRewardedIntersitialAd = false;
            m.gotReward();
            m.rewardGarented();
        }));
        // The sequence ends here with the scale still at 0 if the panel was on; the ad's
        // impression or failed-to-show handler puts it back.
        co_return;
    }
    wentToBackground = false;
    ++retryAttemptRewarded;
    // No ad was shown, so no ad event will come to restore the scale; without this call the game
    // would stay frozen after the panel's wait.
    restoreTimeScale();
    // Only the load is repeated, not the show: the player sees the ad on a later request.
    invoke("LoadRewardedInterstitialAd", 1);  // always 1 s, whatever the count
}

// The rewarded ad has first choice, and the rewarded interstitial is tried only when no rewarded
// ad is ready. With neither ready nothing happens: no load starts and no flag changes, unlike a
// direct call to ShowRewardedInterstitialAd, which schedules a load.
void AdmobAdManager::Show_RewardedVideoAd_RewardedIntersitialAd() {
    if (_rewardedAd && _rewardedAd->canShowAd()) {
        ShowRewardedVideoAd();
        return;
    }
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->canShowAd()) {
        ShowRewardedInterstitialAd();
    }
}

}  // namespace bd
