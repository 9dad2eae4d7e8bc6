/*
 * Checks the interstitial's cycle in the manager: load, ready, shown, closed and loaded again. The
 * state is worked out from the held ad and the loading flag, reach brings the manager to a
 * starting state, and the tests then act and compare states, counts of loads and shows, and log
 * lines. The flag stays set from the start of a load until the ad opens or the load fails, so it
 * covers a ready ad as well as one on its way. That is what keeps a second load from starting.
 */
#include <gtest/gtest.h>

#include "tests/ads/AdsFixture.h"

namespace bd::test {
namespace {

// The interstitial's state, by (held ad, isLoadingIntersitialAd). A held ad that has been
// shown is "spent": idle holds none or a spent one.
enum class State { Idle, Loading, Ready };
const char* name(State s) {
    return s == State::Idle ? "idle" : s == State::Loading ? "loading" : "ready";
}

class InterstitialRun : public AdsFixture {
  public:
    State state() {
        auto p = probe();
        // The flag comes first because a spent ad may still be held while idle. It also means that
        // a reload has to let go of the spent ad, or Loading would be taken for Ready.
        if (!p.isLoadingIntersitialAd()) return State::Idle;
        return p.interstitial() ? State::Ready : State::Loading;
    }

    // Each starting state as the game reaches it.
    void reach(State s) {
        // Loading starts from a failed first load: a ready ad would keep a new load away.
        if (s != State::Ready) settings(AdFormat::Interstitial).fill = false;
        startAndSettle();
        // Switched back on, so the load for Loading, or one that a test asks for later, can fill.
        settings(AdFormat::Interstitial).fill = true;
        if (s == State::Loading) {
            manager->LoadInterstitialAd();
            // One frame is far less than a load takes, so the ad is still awaited afterwards.
            frames(1);
        }
        // A failed ASSERT leaves only this function, and the calling test carries on.
        ASSERT_EQ(state(), s);
    }
};

class InterstitialTest : public ::testing::Test, public InterstitialRun {};

TEST(InterstitialStartUp, IsIdleWhenTheFirstLoadFailsAndReadyWhenItFills) {
    struct Case {
        bool fill;
        State expected;
        const char* log;
    };
    for (const Case& c :
         {Case{true, State::Ready,
               "Interstitial ad loaded with response : response sim-1 (simulated network, unit "
               "ca-app-pub-1111111111111111/1000000001)"},
          Case{false, State::Idle,
               "interstitial ad failed to load an ad with error : Error 3: No fill."}}) {
        AdsFixture f;
        f.settings(AdFormat::Interstitial).fill = c.fill;
        f.start();
        f.frames(1);
        EXPECT_TRUE(f.logged(LogLevel::Info, "loading intersitial ad"));
        f.seconds(1);
        EXPECT_TRUE(f.logged(LogLevel::Info, c.log)) << c.log;
        // The load is over by now, so the flag alone tells the two outcomes apart: still set for a
        // ready ad, cleared after a failure.
        EXPECT_EQ(f.probe().isLoadingIntersitialAd(), c.expected == State::Ready);
    }
}

TEST(InterstitialStates, TransitionTable) {
    struct Case {
        const char* name;
        State from;
        std::function<void(InterstitialRun&)> act;
        State to;
        int loads;  // started by the action
        int shows;
        std::vector<std::string> logs;
    };
    auto showRequest = [](InterstitialRun& t) {
        t.manager->ShowAdmobInterstitialAd();
        t.frames(2);  // the show and its opened event, far short of a load's latency
    };
    const Case cases[] = {
        {"a load from idle",
         State::Idle,
         [](auto& t) { t.manager->LoadInterstitialAd(); },
         State::Loading,
         1,
         0,
         {"loading intersitial ad"}},
        {"a show request from idle asks for a load",
         State::Idle,
         showRequest,
         State::Loading,
         1,
         0,
         {}},
        {"a load while loading",
         State::Loading,
         [](auto& t) { t.manager->LoadInterstitialAd(); },
         State::Loading,
         0,
         0,
         {}},
        {"a show request while loading", State::Loading, showRequest, State::Loading, 0, 0, {}},
        {"the load reports an ad",
         State::Loading,
         [](auto& t) { t.seconds(1); },
         State::Ready,
         0,
         0,
         {}},
        {"a load that finds no fill",
         State::Idle,
         [](auto& t) {
             // The failure sends the state back to idle after one load, with no retry in the
             // second that follows.
             t.settings(AdFormat::Interstitial).fill = false;
             t.manager->LoadInterstitialAd();
             t.seconds(1);
         },
         State::Idle,
         1,
         0,
         {"interstitial ad failed to load an ad with error : Error 3: No fill."}},
        {"a load keeps a ready ad",
         State::Ready,
         [](auto& t) { t.manager->LoadInterstitialAd(); },
         State::Ready,
         0,
         0,
         {}},
        {"a show request shows the ready ad, opened makes it idle",
         State::Ready,
         showRequest,
         State::Idle,
         0,
         1,
         {"Intersitial ad opened"}},
        {"closing it reloads",
         State::Ready,
         [](auto& t) {
             t.manager->ShowAdmobInterstitialAd();
             // Just past the closing: the reload has started but not reported. A longer wait would
             // find the ad ready.
             t.seconds(5.1);
         },
         State::Loading,
         1,
         1,
         {"intersitial ad closed"}},
        {"a failed show reloads",
         State::Ready,
         [showRequest](auto& t) {
             // The attempt still counts as one show. The two frames of showRequest are enough for
             // it to fail and for the new load to start.
             t.settings(AdFormat::Interstitial).showFail = true;
             showRequest(t);
         },
         State::Loading,
         1,
         1,
         {"fail To load", "intersitial ad fail to load"}},
        {"an expired ready ad is neither shown nor replaced",
         State::Ready,
         [showRequest](auto& t) {
             // The ad arrived about half a second earlier, during the settling in reach, so a
             // limit of 0.1 s has already passed.
             t.settings(AdFormat::Interstitial).expire = 0.1;
             showRequest(t);
         },
         State::Ready,
         0,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.from)) + ": " + c.name);
        InterstitialRun t;
        t.reach(c.from);
        // Counted after reach, which makes one load for Ready and two for Loading, so only the
        // action's own calls are compared.
        const int loads = t.calls(AdFormat::Interstitial, "load");
        const int shows = t.calls(AdFormat::Interstitial, "show");
        t.logs->clear();
        c.act(t);
        EXPECT_EQ(t.state(), c.to) << name(t.state());
        EXPECT_EQ(t.calls(AdFormat::Interstitial, "load") - loads, c.loads);
        EXPECT_EQ(t.calls(AdFormat::Interstitial, "show") - shows, c.shows);
        // The listed lines must be present, but other lines do not fail the case.
        for (const auto& line : c.logs) EXPECT_TRUE(t.logged(LogLevel::Info, line)) << line;
    }
}

TEST_F(InterstitialTest, AFailedLoadIsNotRetriedUntilTheNextShowRequest) {
    reach(State::Idle);
    // Half a minute without a second load shows that no timer retries it.
    seconds(30);
    EXPECT_EQ(calls(AdFormat::Interstitial, "load"), 1);
    manager->ShowAdmobInterstitialAd();
    seconds(1);
    EXPECT_EQ(calls(AdFormat::Interstitial, "load"), 2);
    // The request only started a load. The ad that arrived is kept ready and not shown by itself.
    EXPECT_EQ(state(), State::Ready);
}

TEST_F(InterstitialTest, ReloadingDestroysTheSpentAdFirst) {
    reach(State::Ready);
    // A weak pointer watches the ad without keeping it alive. A shared one would hold it, and
    // expired() below would be false.
    std::weak_ptr<InterstitialAd> first = probe().interstitial();
    manager->ShowAdmobInterstitialAd();
    seconds(6);  // shown, closed, reloaded
    EXPECT_EQ(calls(AdFormat::Interstitial, "destroy"), 1);
    EXPECT_TRUE(first.expired());
    EXPECT_NE(probe().interstitial(), nullptr);
}

TEST_F(InterstitialTest, TheLoadingPanelWaitCountsRealTimeAndEndsAtTimeScaleZero) {
    reach(State::Ready);
    manager->showLoadingAdsPanel = true;
    // Game time stands still from here, so a wait counted in scaled time would not end.
    engine.clock().setTimeScale(0);
    manager->ShowAdmobInterstitialAd();
    // Two seconds at 60 frames a second are 120 frames: after 119 the ad is not yet shown, and the
    // next frame shows it.
    frames(host.framesFor(2) - 1);
    EXPECT_EQ(calls(AdFormat::Interstitial, "show"), 0);
    frames(1);
    EXPECT_EQ(calls(AdFormat::Interstitial, "show"), 1);
    EXPECT_EQ(engine.clock().timeScale(), 0.0f);  // the interstitial leaves it alone
}

TEST_F(InterstitialTest, TheShowSequenceOutlivesTheSceneOfTheCaller) {
    reach(State::Ready);
    manager->showLoadingAdsPanel = true;
    manager->ShowAdmobInterstitialAd();
    // The scene changes during the panel's two-second wait, so the sequence must run on something
    // that survives the change.
    engine.scenes().loadScene("Other");
    seconds(2.1);
    EXPECT_EQ(calls(AdFormat::Interstitial, "show"), 1);
}

// A show request while the held interstitial is still up (opened, not yet closed) waits
// for it to close instead of destroying it under the player's eyes: the shown ad reports
// closed, its closed handler reloads, and no app-open ad follows a trip to the background.
TEST(InterstitialOverlap, AShowRequestWhileTheAdIsUpWaitsForItToClose) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "with the trip to the background" : "without it");
        InterstitialRun t;
        t.settings(AdFormat::Interstitial).background = background;
        t.reach(State::Ready);
        t.manager->ShowAdmobInterstitialAd();
        t.frames(3);
        ASSERT_TRUE(t.logged(LogLevel::Info, "Intersitial ad opened"));
        // The opened ad has already cleared the loading flag, so by the flag alone this request
        // would start a load and destroy the ad on the screen.
        t.manager->ShowAdmobInterstitialAd();
        t.frames(3);
        EXPECT_EQ(t.calls(AdFormat::Interstitial, "destroy"), 0);
        EXPECT_NE(t.ads().fullScreenAd(), nullptr);
        t.seconds(5.5);
        EXPECT_EQ(t.logCount("intersitial ad closed"), 1);
        EXPECT_EQ(std::count(t.adEvents.begin(), t.adEvents.end(), Seen{"interstitial", "closed"}), 1);
        // The second request did not lead to a second show, not even after the first ad had
        // closed.
        EXPECT_EQ(t.calls(AdFormat::Interstitial, "show"), 1);
        EXPECT_EQ(t.calls(AdFormat::Interstitial, "destroy"), 1);  // the spent ad, by the reload
        EXPECT_FALSE(t.probe().wentToBackground());
        EXPECT_EQ(t.calls(AdFormat::AppOpen, "show"), 0);
        EXPECT_EQ(t.ads().fullScreenAd(), nullptr);
        // Gives the reload, started by the closing, time to report its ad.
        t.seconds(1);
        EXPECT_EQ(t.state(), State::Ready);
    }
}

TEST_F(InterstitialTest, APaidInterstitialLogsItsRevenueAndSendsAdRevenue) {
    settings(AdFormat::Interstitial).paidMicros = 750;
    settings(AdFormat::Interstitial).paidCurrency = "EUR";
    reach(State::Ready);
    manager->ShowAdmobInterstitialAd();
    frames(2);
    // 750 millionths are 0.00075, and the currency is the one the network reported, not a fixed
    // USD.
    EXPECT_TRUE(logged(LogLevel::Info, "Interstitial Revenue: 0.00075 EUR"));
    EXPECT_EQ(analytics, (std::vector<Seen>{{"ad_revenue", "value=0.00075;currency=EUR"}}));
}

}  // namespace
}  // namespace bd::test
