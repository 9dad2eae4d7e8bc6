// The simulated ad network on its own: when reports arrive, what an ad can still do, and
// the order in which a shown ad's events reach the game.

#include <gtest/gtest.h>

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SdkSettings.h"

namespace bd::test {
namespace {

// Hears the app going to the background and back, into the same journal as the ad events.
class PauseListener : public Behaviour {
  public:
    // Holds a reference, so its entries go straight into the fixture's vector and their position
    // among the ad events shows the real order.
    explicit PauseListener(std::vector<std::string>& journal) : journal_(journal) {}
    void onAppPause(bool paused) override {
        journal_.push_back(paused ? "background" : "foreground");
    }

  private:
    std::vector<std::string>& journal_;
};

class SimulatedNetworkTest : public ::testing::Test {
  public:
    // The listener needs the journal when the scene is created. Starting the engine in the
    // constructor body is early enough, because all members have been constructed by then.
    SimulatedNetworkTest() : host(engine, 60), settings(sdkSettings(engine)) {
        engine.scenes().addToBuild("S", [this](Scene& s) {
            s.createRoot("listener").addComponent<PauseListener>(journal);
        });
        engine.start();
    }

    MobileAds& ads() { return engine.service<MobileAds>(); }

    // Requests an ad, runs one second and returns it, or null when the load failed. The callback
    // writes to a local variable through a reference, so the format's latency must stay below that
    // second. The clock moves on too, so frame numbers have to be read after this call.
    template <class Ad>
    std::shared_ptr<Ad> loadNow() {
        std::shared_ptr<Ad> loaded;
        ads().load<Ad>("unit", AdRequest{},
                       [&](std::shared_ptr<Ad> ad, const std::optional<AdError>&) { loaded = ad; });
        host.runSeconds(1);
        return loaded;
    }

    // Rewards are missing here because they arrive through the callback given to show, and clicks
    // are hooked up only by the test that needs them.
    void journalEvents(FullScreenAd& ad) {
        ad.opened.add([this] { note("opened"); });
        ad.impressionRecorded.add([this] { note("impression"); });
        ad.paid.add([this](const AdValue& v) { note("paid " + std::to_string(v.micros)); });
        ad.closed.add([this] { note("closed"); });
        ad.failedToShow.add([this](const AdError& e) { note("failed " + e.message); });
    }
    // Stores the text together with the frame it arrived in. A repeated text keeps only its latest
    // frame, and the listener's background and foreground entries have none because they bypass
    // this method.
    void note(const std::string& what) {
        journal.push_back(what);
        frameOf[what] = engine.clock().frame();
    }

    // Declared first because host and settings are both initialised from it, and members are
    // constructed in declaration order.
    Engine engine;
    HeadlessHost host;
    SdkSettings& settings;
    std::vector<std::string> journal;
    std::map<std::string, std::int64_t> frameOf;
};

TEST_F(SimulatedNetworkTest, LoadsReportAfterTheirLatencyInRealTimeAndNeverDuringTheCall) {
    engine.clock().setTimeScale(0);  // real time only: a paused game still gets its ads
    for (const double latency : {0.0, 0.5, 1.25}) {
        SCOPED_TRACE(latency);
        settings.of(AdFormat::Interstitial).latency = latency;
        bool reported = false;
        ads().load<InterstitialAd>("unit", AdRequest{},
                                   [&](std::shared_ptr<InterstitialAd>,
                                       const std::optional<AdError>&) { reported = true; });
        // Even a latency of 0 does not report inside the call, so a caller can finish its own
        // bookkeeping before the callback runs.
        EXPECT_FALSE(reported);
        // Due once the latency has passed, handed over at the start of the frame after.
        host.runFrames(host.framesFor(latency));
        EXPECT_FALSE(reported);
        host.runFrames(1);
        EXPECT_TRUE(reported);
    }
}

TEST_F(SimulatedNetworkTest, NoFillReportsNoAdAndTheNoFillError) {
    settings.of(AdFormat::Rewarded).fill = false;
    // The checks inside the callback would pass unnoticed if it never ran, so this flag proves
    // that it did.
    bool reported = false;
    ads().load<RewardedAd>("unit", AdRequest{},
                           [&](std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& e) {
                               reported = true;
                               EXPECT_EQ(ad, nullptr);
                               // Guards the access to the error below. It leaves only the
                               // callback, not the test.
                               ASSERT_TRUE(e.has_value());
                               EXPECT_EQ(e->toString(), "Error 3: No fill.");
                           });
    host.runSeconds(1);
    EXPECT_TRUE(reported);
    // The unit and the count belong to the request, so a load without fill is recorded like any
    // other.
    EXPECT_EQ(ads().lastLoadedUnit(AdFormat::Rewarded), "unit");
    EXPECT_EQ(ads().callCount(AdFormat::Rewarded, "load"), 1);
}

// The first report requests another ad with no latency. That report is left for the next batch, so
// a game that reloads from its own callback cannot keep a single frame busy forever.
TEST_F(SimulatedNetworkTest, AReportPostedWhileReportsAreDeliveredWaitsForTheNextFrame) {
    settings.of(AdFormat::Interstitial).latency = 0;
    std::int64_t second = -1;
    ads().load<InterstitialAd>("a", AdRequest{}, [&](auto, const auto&) {
        ads().load<InterstitialAd>("b", AdRequest{},
                                   [&](auto, const auto&) { second = engine.clock().frame(); });
    });
    host.runFrames(1);  // the first report: frame 1 starts, frame counter still 0 then
    EXPECT_EQ(second, -1);
    host.runFrames(1);
    // The second report comes at the start of frame 2, before the clock ticks, so it reads the 1
    // left by the first frame.
    EXPECT_EQ(second, 1);
}

TEST_F(SimulatedNetworkTest, AnAdCanBeShownOnlyWhileFreshUnshownAndKept) {
    struct Case {
        const char* name;
        std::function<void(SimulatedNetworkTest&, FullScreenAd&)> before;
        bool canShow;
    };
    // The rows change the settings after the ad has loaded, so expiry and show failure are judged
    // by the values in force at the time of the check or show.
    const Case cases[] = {
        {"fresh", [](auto&, auto&) {}, true},
        {"long after loading, with no expiry", [](auto& t, auto&) { t.host.runSeconds(100); },
         true},
        {"shown", [](auto&, auto& ad) { ad.show(); }, false},
        {"after a failed show",
         [](auto& t, auto& ad) {
             // A failed show uses the ad up just as a successful one does.
             t.settings.of(AdFormat::Interstitial).showFail = true;
             ad.show();
         },
         false},
        {"expired",
         [](auto& t, auto&) {
             t.settings.of(AdFormat::Interstitial).expire = 1;
             t.host.runSeconds(1);
         },
         false},
        {"not yet expired",
         [](auto& t, auto&) {
             // The ad is at most about two seconds old here, well below the limit of 10.
             t.settings.of(AdFormat::Interstitial).expire = 10;
             t.host.runSeconds(1);
         },
         true},
        {"destroyed", [](auto&, auto& ad) { ad.destroy(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the defaults back, or showFail and expire from one row would carry over into the
        // next.
        settings.of(AdFormat::Interstitial) = AdFormatSettings{};
        auto ad = loadNow<InterstitialAd>();
        ASSERT_TRUE(ad);
        c.before(*this, *ad);
        EXPECT_EQ(ad->canShowAd(), c.canShow);
        host.runSeconds(6);  // let a shown ad close before the next case
    }
}

TEST_F(SimulatedNetworkTest, AShownAdOpensIsPaidRecordsItsImpressionThenClosesAfterTheWatch) {
    auto& s = settings.of(AdFormat::Interstitial);
    // A payment is reported only when an amount is set, which is why the journals of the other
    // tests have no paid entry.
    s.paidMicros = 750;
    s.watch = 3;
    auto ad = loadNow<InterstitialAd>();
    journalEvents(*ad);
    const std::int64_t shownAt = engine.clock().frame();
    ad->show();
    // The ad counts as up as soon as show returns, before its opened event has been delivered.
    EXPECT_EQ(ads().fullScreenAd(), ad.get());
    host.runSeconds(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"opened", "paid 750", "impression", "closed"}));
    // Reports are handed over at the start of a frame, before its clock ticks: the next
    // frame still reads the frame number of the show.
    EXPECT_EQ(frameOf["opened"], shownAt);
    // The three seconds of watching are 180 frames at 60 a second, counted from the show and not
    // from the opened event.
    EXPECT_EQ(frameOf["closed"], shownAt + host.framesFor(3));
    EXPECT_EQ(ads().fullScreenAd(), nullptr);
}

// The listener and the ad write to one journal, which fixes the order: the app is paused before
// the ad opens and resumes before the ad reports its close. The reward arrives while the app is
// still in the background.
TEST_F(SimulatedNetworkTest, AnAdShownAsATripToTheBackgroundPausesTheAppAroundItsEvents) {
    auto& s = settings.of(AdFormat::Rewarded);
    s.background = true;
    auto ad = loadNow<RewardedAd>();
    journalEvents(*ad);
    ad->show([this](const Reward& r) { note("reward " + r.type); });
    host.runSeconds(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"background", "opened", "impression",
                                                 "reward coins", "foreground", "closed"}));
}

// Only the reward is left out; the impression and the close are reported as usual.
TEST_F(SimulatedNetworkTest, AUserWhoClosesEarlyEarnsNoReward) {
    settings.of(AdFormat::RewardedInterstitial).reward = false;
    auto ad = loadNow<RewardedInterstitialAd>();
    journalEvents(*ad);
    ad->show([this](const Reward&) { note("reward"); });
    host.runSeconds(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"opened", "impression", "closed"}));
}

TEST_F(SimulatedNetworkTest, AClickOnTheAdThatIsUpReachesTheGameInTheNextFrame) {
    auto ad = loadNow<RewardedAd>();
    ad->clicked.add([this] { note("clicked"); });
    // The result tells whether there was an ad to click, so a test can tell a missing ad from a
    // report that has not arrived yet.
    EXPECT_FALSE(ads().clickFullScreenAd());  // nothing is up
    ad->show([](const Reward&) {});
    host.runFrames(1);
    ASSERT_TRUE(ads().clickFullScreenAd());
    EXPECT_TRUE(journal.empty());  // not during the call
    host.runFrames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"clicked"});
}

// An evening of levels: thousands of loads, shows and banners. The counts and last units
// the runner and tests ask for stay exact while only the latest calls are kept.
TEST_F(SimulatedNetworkTest, AnEveningOfCallsKeepsTheLatestAndCountsEveryOne) {
    // Each level makes at least five recorded calls: the interstitial's load, show and destroy,
    // and the banner's create and destroy. That is 7500 or more in total.
    constexpr int kLevels = 1500;
    for (int n = 0; n < kLevels; ++n) {
        std::shared_ptr<InterstitialAd> ad;
        ads().load<InterstitialAd>("unit" + std::to_string(n), AdRequest{},
                                   [&](std::shared_ptr<InterstitialAd> a,
                                       const std::optional<AdError>&) { ad = std::move(a); });
        auto view = ads().createBannerView("b" + std::to_string(n), AdSize::banner(),
                                           AdPosition::Top);
        // The load reports through a reference to this level's local variable, so it has to arrive
        // before the loop body ends.
        host.runSeconds(1);
        ASSERT_TRUE(ad);
        ad->show();
        host.runSeconds(1);
        ad->destroy();
        view->destroy();
    }
    EXPECT_EQ(ads().callCount(AdFormat::Interstitial, "load"), kLevels);
    EXPECT_EQ(ads().callCount(AdFormat::Interstitial, "show"), kLevels);
    EXPECT_EQ(ads().callCount(AdFormat::Banner, "create"), kLevels);
    EXPECT_EQ(ads().callCount(AdFormat::Banner, "destroy"), kLevels);
    EXPECT_EQ(ads().callCount(AdFormat::Rewarded, "load"), 0);
    // Units are numbered from 0, so the last one is unit1499.
    EXPECT_EQ(ads().lastLoadedUnit(AdFormat::Interstitial), "unit" + std::to_string(kLevels - 1));
    EXPECT_EQ(ads().lastLoadedUnit(AdFormat::Banner), "");
    // The list of calls stops growing at kKept while its total goes on. The counts above therefore
    // cannot come from the kept entries alone; they are tallied separately.
    EXPECT_EQ(ads().calls().size(), RecentWindow<AdCall>::kKept);
    EXPECT_GE(ads().calls().total(), 5u * kLevels);
    EXPECT_EQ(ads().calls().back().subject + " " + ads().calls().back().what, "banner destroy");
}

TEST_F(SimulatedNetworkTest, EveryCallIsRecordedWhateverBecomesOfIt) {
    auto ad = loadNow<InterstitialAd>();
    auto view = ads().createBannerView("b1", AdSize::banner(), AdPosition::TopLeft);
    // Marks where the calls of interest begin, after the load and the banner's creation. It works
    // as an offset only while so few calls have been made that none has been dropped from the
    // front. The signed type suits the iterator arithmetic below.
    const auto before = static_cast<std::ptrdiff_t>(ads().calls().size());
    EXPECT_TRUE(ad->canShowAd());
    ad->show();
    EXPECT_FALSE(ad->canShowAd());
    ad->destroy();
    // A second destroy is recorded again, so the list holds two.
    ad->destroy();
    view->destroy();
    // Calls on a destroyed view do nothing, but the game made them.
    view->show();
    view->hide();
    view->loadAd(AdRequest{});
    host.runSeconds(1);
    std::vector<std::string> seen;
    for (auto it = ads().calls().begin() + before; it != ads().calls().end(); ++it) {
        seen.push_back(it->subject + " " + it->what);
    }
    // Asking canShowAd is a recorded call too, with its answer in the text. The answer turns from
    // true to false with the show.
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitial can-show true", "interstitial show",
                                              "interstitial can-show false", "interstitial destroy",
                                              "interstitial destroy", "banner destroy",
                                              "banner show", "banner hide", "banner load b1"}));
    // The show and load made after the destroy are recorded but put nothing on the screen.
    EXPECT_TRUE(ads().shownBanners().empty());
}

TEST_F(SimulatedNetworkTest, ARefreshingBannerLoadsItselfAgainUntilTheGameLoadsItOrDestroysIt) {
    // A refresh of 2 seconds makes the network load the banner again by itself. Each 2.6-second
    // run below leaves time for one refresh and its report.
    settings.of(AdFormat::Banner).refresh = 2;
    auto view = ads().createBannerView("b1", AdSize::banner(), AdPosition::TopLeft);
    std::vector<std::string> seen;
    view->adLoaded.add([&] { seen.push_back("loaded"); });
    view->adLoadFailed.add([&](const AdError&) { seen.push_back("failed"); });
    view->loadAd(AdRequest{});
    host.runSeconds(1);
    // Hiding does not stop the refreshes: the failed one is still reported, and a later success
    // puts the banner back on the screen.
    view->hide();
    settings.of(AdFormat::Banner).fill = false;
    host.runSeconds(2.6);  // the refresh fails: off the screen
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "failed"}));
    EXPECT_TRUE(ads().shownBanners().empty());
    settings.of(AdFormat::Banner).fill = true;
    host.runSeconds(2.6);  // and the next one loads: on the screen, hidden or not
    EXPECT_EQ(seen.back(), "loaded");
    EXPECT_EQ(ads().shownBanners().size(), 1u);
    // Ten seconds would hold several refreshes, so an unchanged count shows that destroying the
    // banner ended them.
    view->destroy();
    const auto count = seen.size();
    host.runSeconds(10);
    EXPECT_EQ(seen.size(), count);
    EXPECT_EQ(ads().callCount(AdFormat::Banner, "load"), 1);  // refreshes are the network's
}

TEST_F(SimulatedNetworkTest, ShowingFailsWhileAnotherAdIsUpAndWhenTheNetworkSaysSo) {
    auto first = loadNow<InterstitialAd>();
    auto second = loadNow<RewardedAd>();
    // Only the second ad is journaled, so the first ad's opening and impression do not appear
    // among the entries.
    journalEvents(*second);
    first->show();
    second->show();
    host.runFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"failed Another ad is showing."}));
    // The refused show leaves the ad that was already up in place.
    EXPECT_EQ(ads().fullScreenAd(), first.get());

    journal.clear();
    // The first ad has to close before the third is shown, or the show would fail because another
    // ad is up and not because of showFail.
    host.runSeconds(6);
    settings.of(AdFormat::AppOpen).showFail = true;
    auto third = loadNow<AppOpenAd>();
    journalEvents(*third);
    third->show();
    host.runFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"failed The ad could not be shown."}));
    // An ad that fails to show does not stay registered as the one on screen, so it does not block
    // the next.
    EXPECT_EQ(ads().fullScreenAd(), nullptr);
}

TEST_F(SimulatedNetworkTest, ADestroyedAdRaisesNothingButTheAppStillComesBack) {
    settings.of(AdFormat::Interstitial).background = true;
    auto ad = loadNow<InterstitialAd>();
    journalEvents(*ad);
    ad->show();
    // Destroyed in the same frame as the show, before any report could be delivered. The ad's own
    // events are dropped, but the return to the foreground belongs to the app and still happens;
    // without it the game would stay paused.
    ad->destroy();
    host.runSeconds(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_EQ(ads().callCount(AdFormat::Interstitial, "destroy"), 1);
}

TEST_F(SimulatedNetworkTest, ABannerAppearsWhenItLoadsEvenIfHiddenMeanwhileAndGoesWhenHidden) {
    auto view = ads().createBannerView("b1", AdSize::banner(), AdPosition::TopLeft);
    int loaded = 0;
    view->adLoaded.add([&] { ++loaded; });
    view->loadAd(AdRequest{});
    // Hiding before the load has reported does not last: the banner appears when it loads. To keep
    // it off the screen, hide has to be called after the load, as the test does next.
    view->hide();
    EXPECT_TRUE(ads().shownBanners().empty());
    host.runSeconds(1);
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(ads().shownBanners().size(), 1u);
    EXPECT_EQ(ads().shownBanners()[0].adUnitId, "b1");
    view->hide();
    EXPECT_TRUE(ads().shownBanners().empty());
    // The loaded banner comes back at once, with no new load and no frame run.
    view->show();
    EXPECT_EQ(ads().shownBanners().size(), 1u);
    view->destroy();
    EXPECT_TRUE(ads().shownBanners().empty());
}

// A second loadAd replaces the first while that is still pending. If both reported there would be
// two entries, but only the later load's failure arrives.
TEST_F(SimulatedNetworkTest, OnlyABannersLatestLoadReports) {
    auto view = ads().createBannerView("b1", AdSize::mediumRectangle(), AdPosition::BottomLeft);
    std::vector<std::string> seen;
    view->adLoaded.add([&] { seen.push_back("loaded"); });
    view->adLoadFailed.add([&](const AdError&) { seen.push_back("failed"); });
    view->loadAd(AdRequest{});
    settings.of(AdFormat::Banner).fill = false;
    view->loadAd(AdRequest{});
    host.runSeconds(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed"}));
    // The replaced load does not mark the banner as loaded behind the game's back either.
    EXPECT_FALSE(view->loaded());
}

}  // namespace
}  // namespace bd::test
