/*
 * Checks the manager's rewarded ad from start-up's load through showing, reward, payment, click
 * and close, and which of its endings lead to a new load. Tests set the simulated network first
 * and then call startAndSettle, because the start-up load already depends on those settings. After
 * a show they run frames or seconds, since the ad's reports arrive later than the call. The last
 * test covers the combined show, which chooses between the rewarded ad and the rewarded
 * interstitial.
 */
#include <gtest/gtest.h>

#include "tests/ads/AdsFixture.h"

namespace bd::test {
namespace {

class RewardedTest : public ::testing::Test, public AdsFixture {};

TEST_F(RewardedTest, WithTheVideoAdNotWantedNothingIsLoadedAndAShowStartsNoSequence) {
    startAndSettle([](AdmobAdManager& m) { m.wantToShowVideoAd = false; });
    EXPECT_EQ(calls(AdFormat::Rewarded, "load"), 0);
    // Compared with the count after the show instead of with zero, since sequences unrelated to
    // the ad may be running.
    const auto running = engine.sequences().runningCount();
    manager->showLoadingAdsPanel = true;
    manager->ShowRewardedVideoAd();
    EXPECT_EQ(engine.sequences().runningCount(), running);
    // An explicit load is declined too, not just the one at start-up.
    manager->LoadRewardedAd();
    EXPECT_EQ(calls(AdFormat::Rewarded, "load"), 0);
}

TEST_F(RewardedTest, AWatchedRewardedAdLogsAndSendsOneRewardThenReloadsOnClose) {
    startAndSettle();
    EXPECT_TRUE(logged(LogLevel::Info, "Loading the rewarded ad."));
    manager->ShowRewardedVideoAd();
    seconds(6);
    const std::vector<std::string> expected = {
        "Rewarded ad full screen content opened.",
        "Rewarded ad recorded an impression.",
        "Rewarding User",
        "Rewarded ad rewarded the user. Type: coins, amount: 10.",
        "Rewarded ad full screen content closed.",
        "Loading the rewarded ad."};
    // Keeps only the expected lines, in the order they were logged, so unrelated messages between
    // them do not matter but a repeated or misplaced one does.
    std::vector<std::string> seen;
    for (const auto& l : logs->lines()) {
        if (std::find(expected.begin(), expected.end(), l.text) != expected.end()) {
            seen.push_back(l.text);
        }
    }
    // The first line is start-up's load.
    ASSERT_FALSE(seen.empty());
    // Skipping the first entry needs a non-empty list, hence the ASSERT above. The last expected
    // line is the reload that closing the ad starts.
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 1, seen.end()), expected);
    EXPECT_EQ(eventCount("reward_earned"), 1);
    // The value is 0.1 held as a float and printed with double precision, which gives the long
    // tail of digits.
    EXPECT_EQ(analytics.front(), (Seen{"reward_earned", "value=0.10000000149011612;currency=USD"}));
    EXPECT_EQ(calls(AdFormat::Rewarded, "load"), 2);
}

TEST_F(RewardedTest, APaidRewardedAdLogsMicrosAndRevenueAndSendsAdRevenue) {
    // Micros are millionths: 1234567 is logged raw in one line and as 1.234567 in the revenue line
    // and the event.
    settings(AdFormat::Rewarded).paidMicros = 1234567;
    startAndSettle();
    manager->ShowRewardedVideoAd();
    frames(2);
    EXPECT_TRUE(logged(LogLevel::Info, "Rewarded ad paid 1234567 USD."));
    EXPECT_TRUE(logged(LogLevel::Info, "Ad Paid Revenue: 1.234567 USD"));
    // The whole list is compared, so after two frames no reward event may have been sent yet.
    EXPECT_EQ(analytics, (std::vector<Seen>{{"ad_revenue", "value=1.234567;currency=USD"}}));
}

TEST_F(RewardedTest, AFailedLoadLeavesNoRewardedAdForTheRestOfTheRun) {
    settings(AdFormat::Rewarded).fill = false;
    startAndSettle();
    EXPECT_TRUE(
        logged(LogLevel::Error, "Rewarded ad failed to load an ad with error : Error 3: No fill."));
    // With fill on again a reload would succeed, so three shows without a second load prove that a
    // show with no ad does not request one. Only the explicit LoadRewardedAd below brings an ad
    // back.
    settings(AdFormat::Rewarded).fill = true;
    for (int i = 0; i < 3; ++i) {
        manager->ShowRewardedVideoAd();
        seconds(2);
    }
    EXPECT_EQ(calls(AdFormat::Rewarded, "load"), 1);
    EXPECT_EQ(calls(AdFormat::Rewarded, "show"), 0);
    manager->LoadRewardedAd();
    seconds(1);
    manager->ShowRewardedVideoAd();
    EXPECT_EQ(calls(AdFormat::Rewarded, "show"), 1);
}

TEST_F(RewardedTest, ARewardedAdThatFailsToShowLogsAnErrorAndReloads) {
    settings(AdFormat::Rewarded).showFail = true;
    startAndSettle();
    manager->ShowRewardedVideoAd();
    frames(2);
    EXPECT_TRUE(logged(LogLevel::Error,
                       "Rewarded ad failed to open full screen content with error : Error 13: "
                       "The ad could not be shown."));
    // Start-up's load and the one after the failure. The ad that could not be shown is destroyed
    // once, and no reward is sent.
    EXPECT_EQ(calls(AdFormat::Rewarded, "load"), 2);
    EXPECT_EQ(calls(AdFormat::Rewarded, "destroy"), 1);
    EXPECT_EQ(eventCount("reward_earned"), 0);
}

TEST_F(RewardedTest, AClickOnTheRewardedAdIsLogged) {
    startAndSettle();
    manager->ShowRewardedVideoAd();
    // The ad has to be up before it can be clicked, and the click itself is reported a frame
    // later.
    frames(2);
    ASSERT_TRUE(ads().clickFullScreenAd());
    frames(1);
    EXPECT_TRUE(logged(LogLevel::Info, "Rewarded ad was clicked."));
}

// The rewarded interstitial is used only when there is no rewarded ad. With neither, nothing is
// shown and no delayed reload is queued, unlike a direct ShowRewardedInterstitialAd call. Shows
// are counted straight after the call, with no frames run.
TEST(CombinedRewardedShow, PrefersTheRewardedAdThenTheRewardedInterstitial) {
    struct Case {
        bool rewardedFill, rewardedInterstitialFill;
        int rewardedShows, rewardedInterstitialShows;
    };
    for (const Case& c :
         {Case{true, true, 1, 0}, Case{false, true, 0, 1}, Case{false, false, 0, 0}}) {
        AdsFixture f;
        // Fill must be set before the start, because the start-up loads decide which ads exist at
        // the show.
        f.settings(AdFormat::Rewarded).fill = c.rewardedFill;
        f.settings(AdFormat::RewardedInterstitial).fill = c.rewardedInterstitialFill;
        f.startAndSettle();
        f.manager->Show_RewardedVideoAd_RewardedIntersitialAd();
        EXPECT_EQ(f.calls(AdFormat::Rewarded, "show"), c.rewardedShows);
        EXPECT_EQ(f.calls(AdFormat::RewardedInterstitial, "show"), c.rewardedInterstitialShows);
        EXPECT_FALSE(f.engine.delayedCalls().pending(*f.manager, "LoadRewardedInterstitialAd"));
    }
}

}  // namespace
}  // namespace bd::test
