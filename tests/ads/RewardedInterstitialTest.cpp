/*
 * Takes the manager's rewarded interstitial through simulated loads and shows, then checks its
 * flags, load and show counts, log lines, reward events and the game's time scale. A run first
 * calls reach, which starts the manager and brings it to a chosen state, and only then acts on it
 * and lets frames or seconds pass so that reports can arrive. The table test builds a new run for
 * each row, while the later tests get theirs through the gtest fixture. Those tests cover the
 * delayed reload and the pausing of the game around a show.
 */
#include <gtest/gtest.h>

#include "tests/ads/AdsFixture.h"

namespace bd::test {
namespace {

// The rewarded interstitial's state, by (isLoadingRewardedINtersitialAd,
// isLoadedRewardedIntersitialAd).
enum class State { Idle, Loading, Loaded, Both };
// Both leaves the switch by break and gets the final return, so every path returns a string
// without a default label, and a compiler can still warn when a new State is not handled.
const char* name(State s) {
    switch (s) {
        case State::Idle:
            return "idle";
        case State::Loading:
            return "loading";
        case State::Loaded:
            return "loaded";
        case State::Both:
            break;
    }
    return "loading and loaded";
}

// Kept apart from ::testing::Test so that a plain TEST can create one as a local variable, several
// times in one test body.
class RewardedInterstitialRun : public AdsFixture {
  public:
    // The two flags are read separately, so a manager that sets both shows up as Both and fails
    // the comparison instead of passing for Loading or Loaded.
    State state() {
        auto p = probe();
        const bool loading = p.isLoadingRewardedINtersitialAd();
        const bool loaded = p.isLoadedRewardedIntersitialAd();
        return loading && loaded ? State::Both
               : loading         ? State::Loading
               : loaded          ? State::Loaded
                                 : State::Idle;
    }

    // Start-up's own load decides the result: with fill on it ends in Loaded, with fill off it
    // fails and ends in Idle. Loading is reached from Idle by one more load. configure is handed
    // to startAndSettle, so options that matter at start-up belong there.
    void reach(State s, const std::function<void(AdmobAdManager&)>& configure = {}) {
        if (s != State::Loaded) settings(AdFormat::RewardedInterstitial).fill = false;
        startAndSettle(configure);
        // Fill goes back on for the test's own loads. The row in which a pending load reports an
        // ad relies on this, and a test that wants failures must turn fill off again after reach.
        settings(AdFormat::RewardedInterstitial).fill = true;
        // One frame is too short for the report to arrive, so the load is still in flight when the
        // state is checked.
        if (s == State::Loading) {
            manager->LoadRewardedInterstitialAd();
            frames(1);
        }
        // A failed ASSERT returns from reach only; the calling test body carries on.
        ASSERT_EQ(state(), s);
    }
    // Counts from the start of the run, so start-up's load is included. The table therefore
    // compares differences.
    int loads() { return calls(AdFormat::RewardedInterstitial, "load"); }
};

class RewardedInterstitialTest : public ::testing::Test, public RewardedInterstitialRun {};

// Each row gives the start state, the action and what must follow. The listed log lines are looked
// up one by one, so their order is not checked, extra lines pass, and an empty list checks
// nothing.
TEST(RewardedInterstitialStates, TransitionTable) {
    struct Case {
        const char* name;
        State from;
        std::function<void(RewardedInterstitialRun&)> act;
        State to;
        // Load calls made by act alone, without those reach needed. A load that finds no fill
        // still counts as one.
        int loads;
        int rewards;  // "reward_earned" events sent
        std::vector<std::pair<LogLevel, std::string>> logs;
    };
    auto load = [](RewardedInterstitialRun& t) { t.manager->LoadRewardedInterstitialAd(); };
    const Case cases[] = {
        {"a load from idle",
         State::Idle,
         load,
         State::Loading,
         1,
         0,
         {{LogLevel::Info, "Loading the rewarded interstitial ad."}}},
        {"a load while loading", State::Loading, load, State::Loading, 0, 0, {}},
        {"the load reports an ad",
         State::Loading,
         [](auto& t) { t.seconds(1); },
         State::Loaded,
         0,
         0,
         {}},
        {"a load that finds no fill",
         State::Idle,
         [](auto& t) {
             t.settings(AdFormat::RewardedInterstitial).fill = false;
             t.manager->LoadRewardedInterstitialAd();
             t.seconds(1);
         },
         State::Idle,
         1,
         0,
         {{LogLevel::Error,
           "rewarded interstitial ad failed to load an ad with error : Error 3: No fill."}}},
        {"a load keeps a showable ad", State::Loaded, load, State::Loaded, 0, 0, {}},
        {"a load replaces an expired ad",
         State::Loaded,
         [](auto& t) {
             // The ad loaded during reach is already older than 0.1 seconds, so it no longer
             // counts as showable. The loaded flag drops and a new request goes out, giving
             // Loading instead of Both.
             t.settings(AdFormat::RewardedInterstitial).expire = 0.1;
             t.manager->LoadRewardedInterstitialAd();
         },
         State::Loading,
         1,
         0,
         {}},
        {"watched to the reward: two rewards, no reload",
         State::Loaded,
         [](auto& t) {
             t.manager->ShowRewardedInterstitialAd();
             t.seconds(6);
         },
         State::Idle,
         0,
         2,
         {{LogLevel::Info, "Rewarded interstitial ad rewarded the user. Type: coins, amount: 10."},
          {LogLevel::Info, "Rewarding User"},
          {LogLevel::Info, "Rewarded interstitial ad full screen content closed."}}},
        {"closed early: one reward",
         State::Loaded,
         [](auto& t) {
             // Without the network's reward one event is still sent. Of the two events in the row
             // above, then, just one depends on the user earning the reward.
             t.settings(AdFormat::RewardedInterstitial).reward = false;
             t.manager->ShowRewardedInterstitialAd();
             t.seconds(6);
         },
         State::Idle,
         0,
         1,
         {}},
        {"a failed show leaves the loaded flag",
         State::Loaded,
         [](auto& t) {
             // A failed show neither clears the flag nor asks for a new ad, so the state stays
             // Loaded with no extra load.
             t.settings(AdFormat::RewardedInterstitial).showFail = true;
             t.manager->ShowRewardedInterstitialAd();
             t.frames(2);
         },
         State::Loaded,
         0,
         0,
         {{LogLevel::Error,
           "Rewarded interstitial ad failed to open full screen content with error : Error 13: "
           "The ad could not be shown."}}},
        {"a show request with no ad reloads a game second later",
         State::Idle,
         [](auto& t) {
             // One frame short of a game second the count is still 1. The next frame fires the
             // delayed load and makes it 2, which the row sees as a difference of 1.
             t.manager->ShowRewardedInterstitialAd();
             t.frames(t.host.framesFor(1) - 1);
             EXPECT_EQ(t.loads(), 1);  // still only start-up's
             t.frames(1);
         },
         State::Loading,
         1,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.from)) + ": " + c.name);
        RewardedInterstitialRun t;
        t.reach(c.from);
        const int loads = t.loads();
        // Start-up writes some of the same lines, such as the loading message, and they must not
        // satisfy a row's expectation.
        t.logs->clear();
        c.act(t);
        EXPECT_EQ(t.state(), c.to) << name(t.state());
        EXPECT_EQ(t.loads() - loads, c.loads);
        EXPECT_EQ(t.eventCount("reward_earned"), c.rewards);
        for (const auto& [level, line] : c.logs) EXPECT_TRUE(t.logged(level, line)) << line;
    }
}

TEST_F(RewardedInterstitialTest, ItsRequestCarriesTheSampleKeywordAndStopShowingAdsDoesNotGateIt) {
    // Reaching Loaded shows that the load goes ahead with stopShowingAds set before start-up.
    reach(State::Loaded, [](AdmobAdManager& m) { m.stopShowingAds = true; });
    const AdRequest* request = ads().lastRequest(AdFormat::RewardedInterstitial);
    ASSERT_NE(request, nullptr);
    // Compares the whole set, so an additional keyword would fail as well.
    EXPECT_EQ(request->keywords, std::set<std::string>{std::string(AdRequest::kSampleKeyword)});
    manager->ShowRewardedInterstitialAd();
    seconds(1);
    EXPECT_EQ(calls(AdFormat::RewardedInterstitial, "show"), 0);
}

// The show still counts a retry and queues the delayed call. It is the load itself that declines
// when its turn comes, so the count stays 0.
TEST_F(RewardedInterstitialTest, WithoutTheFormatWantedTheDelayedReloadDoesNothing) {
    reach(State::Idle, [](AdmobAdManager& m) { m.wantToShowRewardedInterstitialAd = false; });
    EXPECT_EQ(loads(), 0);
    manager->ShowRewardedInterstitialAd();
    EXPECT_TRUE(engine.delayedCalls().pending(*manager, "LoadRewardedInterstitialAd"));
    seconds(2);
    EXPECT_EQ(loads(), 0);
    EXPECT_EQ(probe().retryAttemptRewarded(), 1);
}

TEST_F(RewardedInterstitialTest, EveryShowThatFindsNoAdCountsARetryAndWaitsOneSecond) {
    reach(State::Idle);
    // With fill left on, the first reload would bring an ad and the next show would find it.
    settings(AdFormat::RewardedInterstitial).fill = false;
    for (int i = 1; i <= 3; ++i) {
        manager->ShowRewardedInterstitialAd();
        EXPECT_EQ(probe().retryAttemptRewarded(), i);
        seconds(2);
    }
    // Start-up's load plus one reload for each of the three shows. Two seconds per round are
    // enough even for the third, so the delay does not grow with the retry count.
    EXPECT_EQ(loads(), 4);
}

// The time scale around a show, with the loading-panel wait.
TEST_F(RewardedInterstitialTest, TheGameIsPausedForTheRealTimeWaitAndResumesAtTheImpression) {
    reach(State::Loaded, [](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    // A scale other than 1 proves that the saved value comes back and not a fixed default.
    engine.clock().setTimeScale(0.75f);
    manager->ShowRewardedInterstitialAd();
    EXPECT_EQ(engine.clock().timeScale(), 0.0f);
    // Game time stands still at scale 0, so the two-second wait has to run on real time or it
    // would never end.
    frames(host.framesFor(2));
    EXPECT_EQ(calls(AdFormat::RewardedInterstitial, "show"), 1);
    EXPECT_EQ(engine.clock().timeScale(), 0.0f);  // shown, impression not yet recorded
    frames(1);
    EXPECT_EQ(engine.clock().timeScale(), 0.75f);
}

// With no ad the scale is back as soon as the wait ends. A failing show is reported one frame
// later, so the scale is still 0 after the two seconds and 1 after the next frame.
TEST(RewardedInterstitialTimeScale, TheSavedScaleComesBackAtOnceWhenNoAdCanBeShownOrShowingFails) {
    for (const bool showFail : {false, true}) {
        SCOPED_TRACE(showFail ? "show fails" : "no ad");
        RewardedInterstitialRun t;
        t.reach(showFail ? State::Loaded : State::Idle,
                [](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
        t.settings(AdFormat::RewardedInterstitial).showFail = showFail;
        t.manager->ShowRewardedInterstitialAd();
        t.frames(t.host.framesFor(2));
        EXPECT_EQ(t.engine.clock().timeScale(), showFail ? 0.0f : 1.0f);
        t.frames(1);
        EXPECT_EQ(t.engine.clock().timeScale(), 1.0f);
    }
}

// The scale is saved at the show even when nothing pauses. The saved 0.5 therefore overwrites the
// 1 that the game sets before the impression arrives.
TEST_F(RewardedInterstitialTest, WithoutTheWaitTheScaleStaysButTheImpressionPutsTheSavedOneBack) {
    reach(State::Loaded);
    engine.clock().setTimeScale(0.5f);
    manager->ShowRewardedInterstitialAd();
    EXPECT_EQ(engine.clock().timeScale(), 0.5f);
    engine.clock().setTimeScale(1);  // the game changes it before the impression
    frames(1);
    EXPECT_EQ(engine.clock().timeScale(), 0.5f);
}

TEST_F(RewardedInterstitialTest, ASecondRequestDuringThePauseDoesNotLeaveTheGamePaused) {
    reach(State::Loaded, [](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    manager->ShowRewardedInterstitialAd();
    seconds(1);
    manager->ShowRewardedInterstitialAd();  // the scale is 0 now
    // The second request must not save the paused scale. If 0 replaced the saved 1, the impression
    // would restore 0 and the game would stay frozen.
    EXPECT_EQ(probe().currentTimeScale(), 1.0f);
    seconds(8);
    EXPECT_EQ(engine.clock().timeScale(), 1.0f);
    EXPECT_EQ(calls(AdFormat::RewardedInterstitial, "show"), 1);
}

}  // namespace
}  // namespace bd::test
