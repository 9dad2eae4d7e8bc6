/*
 * Checks what the ad manager does from its creation through the first frames: which formats it
 * loads, which ad units it uses and what its stop switch turns off. The cases start the app
 * through AdsFixture, step frames by hand, then read the fixture's record of ad calls, its log and
 * the manager's own fields. Stepping matters, because the SDK becomes ready only in a frame after
 * start(), so a check made right after start() and one made after frames(1) see different stages.
 * The table cases build a fresh fixture for each row so that no count or id carries over.
 */
#include <gtest/gtest.h>

#include "tests/ads/AdsFixture.h"

namespace bd::test {
namespace {

class StartUpTest : public ::testing::Test, public AdsFixture {};

TEST_F(StartUpTest, TheManagerAsksFor60FpsTakesTheInstanceAndSurvivesLoads) {
    start();
    EXPECT_EQ(engine.application().targetFrameRate(), 60);
    ASSERT_NE(manager, nullptr);
    engine.scenes().loadScene("Other");
    // The frame comes before the checks so that the load has taken effect when the active scene
    // and the manager's object are looked up.
    frames(1);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Other");
    EXPECT_EQ(AdmobAdManager::instance.get(), manager);
    EXPECT_NE(engine.find("AdmobAdManager"), nullptr);
}

TEST_F(StartUpTest, InitialisationLoadsTheFourFullScreenFormatsAndNoBanner) {
    start();
    EXPECT_TRUE(ads().raiseAdEventsOnMainThread());
    EXPECT_EQ(calls(AdFormat::Interstitial, "load"), 0);  // not before the SDK is ready
    frames(1);
    EXPECT_TRUE(logged(LogLevel::Info, "startInit"));
    // The loads are gathered in call order, so the comparison below checks their sequence as well
    // as their number. A banner load recorded the same way would show up as a fifth entry.
    std::vector<std::string> loads;
    for (const auto& c : adCalls) {
        if (c.value.rfind("load ", 0) == 0) loads.push_back(c.subject);
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"interstitial", "app-open", "rewarded-interstitial",
                                               "rewarded"}));
    EXPECT_EQ(ads().lastLoadedUnit(AdFormat::Interstitial), kInterstitialUnit);
    EXPECT_EQ(ads().lastLoadedUnit(AdFormat::RewardedInterstitial), kRewardedInterstitialUnit);
}

TEST_F(StartUpTest, ASecondManagerKeepsTheFirstAsInstanceButRunsItsOwnStartUp) {
    start();
    frames(1);
    AdmobAdManager* first = manager;
    // Loading Splash again brings a second manager while the first is still alive. Each one loads
    // an interstitial and logs its own start, hence 1 + 1 = 2 in both counts below.
    engine.scenes().loadScene("Splash");
    frames(2);
    EXPECT_EQ(AdmobAdManager::instance.get(), first);
    EXPECT_EQ(engine.findObjectsOfType<AdmobAdManager>().size(), 2u);
    EXPECT_EQ(calls(AdFormat::Interstitial, "load"), 2);
    EXPECT_EQ(logCount("startInit"), 2);
}

TEST(AdIdRule, ReplacesAnEmptyIdOrEveryIdUnderTestAdsWithTheTestUnitForGood) {
    struct Case {
        const char* name;
        bool showTestAds;
        std::string interstitial, appOpen, rewarded, rewardedInterstitial;
        // Held in the order interstitial, app open, rewarded, rewarded interstitial. The formats
        // array below must keep the same order, because one index reads both; the order of the
        // actual loads is different.
        std::string expect[4];
    };
    const std::string ti(AdmobAdManager::kTestInterstitialId), ta(AdmobAdManager::kTestAppOpenId),
        tr(AdmobAdManager::kTestRewardedId), tri(AdmobAdManager::kTestRewardedInterstitialId);
    const Case cases[] = {
        {"scene units",
         false,
         kInterstitialUnit,
         kAppOpenUnit,
         kRewardedUnit,
         kRewardedInterstitialUnit,
         {kInterstitialUnit, kAppOpenUnit, kRewardedUnit, kRewardedInterstitialUnit}},
        {"test ads",
         true,
         kInterstitialUnit,
         kAppOpenUnit,
         kRewardedUnit,
         kRewardedInterstitialUnit,
         {ti, ta, tr, tri}},
        {"empty ids", false, "", "", "", "", {ti, ta, tr, tri}},
        {"one empty id",
         false,
         "",
         kAppOpenUnit,
         kRewardedUnit,
         kRewardedInterstitialUnit,
         {ti, kAppOpenUnit, kRewardedUnit, kRewardedInterstitialUnit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFixture f;
        // The ids are set while the manager is being started, before the frame in which the rule
        // is applied and the loads go out.
        f.start([&](AdmobAdManager& m) {
            m.ShowTestAds = c.showTestAds;
            m.interstitialAdID = c.interstitial;
            m.appOpenAdID = c.appOpen;
            m.rewardedVideoID = c.rewarded;
            m.RewardeInterstitialAdID = c.rewardedInterstitial;
        });
        f.frames(1);
        const AdFormat formats[] = {AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded,
                                    AdFormat::RewardedInterstitial};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f.ads().lastLoadedUnit(formats[i]), c.expect[i]) << adFormatName(formats[i]);
        }
        // The fields themselves must hold the replaced ids, not just the load calls, since later
        // loads read what the manager keeps.
        EXPECT_EQ(f.manager->interstitialAdID, c.expect[0]);
        EXPECT_EQ(f.manager->appOpenAdID, c.expect[1]);
        EXPECT_EQ(f.manager->rewardedVideoID, c.expect[2]);
        EXPECT_EQ(f.manager->RewardeInterstitialAdID, c.expect[3]);
    }
}

TEST(CheckForAdIds, FillsOnlyAnEmptyFirstBannerEntry) {
    struct Case {
        std::vector<std::string> ids, expected;
    };
    const std::string test(AdmobAdManager::kTestBannerId);
    // In the first row only index 0 is filled and the empty entry at index 2 stays as it is. In
    // the second, a filled first entry leaves the empty one behind it alone. An empty list stays
    // empty, so no entry is added.
    const Case cases[] = {
        {{"", "b", ""}, {test, "b", ""}},
        {{"a", ""}, {"a", ""}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        AdsFixture f;
        f.start([&](AdmobAdManager& m) { m.admobBannerIds = c.ids; });
        EXPECT_EQ(f.manager->admobBannerIds, c.ids);  // not before the SDK is ready
        f.frames(1);
        EXPECT_EQ(f.manager->admobBannerIds, c.expected);
    }
}

TEST_F(StartUpTest, StopShowingAdsSwitchesOffEverythingButBannersAndTheRewardedInterstitialLoad) {
    startAndSettle([](AdmobAdManager& m) { m.stopShowingAds = true; });
    EXPECT_EQ(calls(AdFormat::Interstitial, "load"), 0);
    EXPECT_EQ(calls(AdFormat::AppOpen, "load"), 0);
    EXPECT_EQ(calls(AdFormat::Rewarded, "load"), 0);
    EXPECT_EQ(calls(AdFormat::RewardedInterstitial, "load"), 1);

    // All four formats are asked to show, then the app goes to the background and back. None of
    // these may show an ad, start a sequence or leave a delayed load waiting.
    manager->ShowAdmobInterstitialAd();
    manager->ShowRewardedVideoAd();
    manager->ShowRewardedInterstitialAd();
    manager->showAdmobAppOpenAd();
    host.background();
    frames(1);
    host.foreground();
    seconds(1);
    EXPECT_FALSE(probe().wentToBackground());
    EXPECT_EQ(engine.sequences().runningCount(), 0u);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded,
                       AdFormat::RewardedInterstitial}) {
        EXPECT_EQ(calls(f, "show"), 0) << adFormatName(f);
    }
    EXPECT_EQ(calls(AdFormat::Interstitial, "load"), 0);
    EXPECT_FALSE(engine.delayedCalls().pending(*manager, "LoadRewardedInterstitialAd"));

    // Banners do not obey the switch, so this one must still come up.
    manager->ShowAdMobBannerTopLeft();
    seconds(1);
    EXPECT_TRUE(manager->bannerViewTopLeftShowing);
}

}  // namespace
}  // namespace bd::test
