/*
 * Checks the manager's banner slots against the simulated network: the show and hide transitions,
 * the rotation of unit ids, how banners push one another aside, and the panels that carry a
 * RectBanner. Operations are mostly run by name through callOperation, so one table of slots can
 * drive the same cases for all of them. A slot is judged from two sides: the manager's own view,
 * loaded and showing fields, read through the probe, and what the network has on the screen. A
 * load reports only after some simulated time, so a slot stays pending until the test moves time
 * on.
 */
#include <gtest/gtest.h>

#include "AdsManager/RectBanner.h"
#include "tests/ads/AdsFixture.h"

namespace bd::test {
namespace {

struct SlotOps {
    SlotIndex index;
    const char* show;
    const char* hide;
    const char* shownAgainLog;  // logged when a show op shows the loaded banner again
};
// The three full-width top slots share HideAdmobTopBanner, so that one operation has to work for
// whichever of them is showing. A null log line means that nothing is checked for that slot.
const SlotOps kSlots[] = {
    {TopLeft, "ShowAdMobBannerTopLeft", "HideAdmobTopLeftBanner", "TopLeftShow"},
    {TopRight, "ShowAdMobBannerTopRight", "HideAdmobTopRightBanner", "TopRightShow"},
    {RectBottomLeft, "ShowAdMobRectangleBannerBottomLeft", "HideAdmobBottomLeftBanner", nullptr},
    {RectBottomRight, "ShowAdMobRectangleBannerBottomRight", "HideAdmobBottomRightBanner", nullptr},
    {FullAdaptiveTop, "ShowAdmobAdpativeBannerTop", "HideAdmobTopBanner", "TopAdpShow"},
    {CustomWidthTop, "ShowAdmobAdpativeBannerTopCustomWidth", "HideAdmobTopBanner", nullptr},
    {SmartTop, "ShowAdmobSmartBannerTop", "HideAdmobTopBanner", nullptr},
};

// Derived from the slot's view, loaded and showing fields. Inconsistent stands for combinations
// the manager must not hold, such as showing without a view, and no case expects it.
enum class State { Empty, NotLoaded, Shown, Hidden, Inconsistent };
const char* name(State s) {
    switch (s) {
        case State::Empty:
            return "empty";
        case State::NotLoaded:
            return "not loaded";
        case State::Shown:
            return "shown";
        case State::Hidden:
            return "hidden";
        // Leaves the switch for the return below. Without a default label, a compiler can warn
        // when a new state is not handled here.
        case State::Inconsistent:
            break;
    }
    return "inconsistent";
}

class BannerRun : public AdsFixture {
  public:
    explicit BannerRun(const SlotOps& s) : slot(s) {}

    State state() {
        auto p = probe().slot(slot.index);
        // The || binds tighter than the ?, so either flag set without a view is enough to make the
        // slot inconsistent.
        if (!p.view) return p.loaded || p.showing ? State::Inconsistent : State::Empty;
        if (!p.loaded) return p.showing ? State::Inconsistent : State::NotLoaded;
        return p.showing ? State::Shown : State::Hidden;
    }
    // On the screen, as the network has it.
    bool displayed() {
        // The copied shared pointer keeps the view alive during the call. An empty slot counts as
        // not displayed.
        auto v = probe().slot(slot.index).view;
        return v && v->displayed();
    }
    void show() { manager->callOperation(slot.show); }
    void hide() { manager->callOperation(slot.hide); }
    int bannerCalls(const char* verb) { return calls(AdFormat::Banner, verb); }

    // A reference, so the SlotOps must outlive the run. The entries of kSlots do.
    const SlotOps& slot;
};

// In each case reach brings the slot to its starting state and act is the one step under test. The
// name's first word is the starting state, and the counts cover the act alone.
TEST(BannerSlotStates, TransitionTableForEverySlot) {
    struct Case {
        const char* name;
        std::function<void(BannerRun&)> reach, act;
        State to;
        int loads, destroys;
        bool displayed;
        bool shownAgain;  // the slot's "shown again" log line is written
    };
    auto nothing = [](BannerRun&) {};
    // No time passes after the show, so the load has not reported yet.
    auto pending = [](BannerRun& t) { t.show(); };
    // Fill is off for this one load and on again before the act runs, so a replacement banner
    // meets a network that can fill.
    auto failed = [](BannerRun& t) {
        t.settings(AdFormat::Banner).fill = false;
        t.show();
        t.seconds(1);
        t.settings(AdFormat::Banner).fill = true;
    };
    auto shown = [](BannerRun& t) {
        t.show();
        t.seconds(1);
    };
    auto hidden = [](BannerRun& t) {
        t.show();
        t.seconds(1);
        t.hide();
    };
    // The network refreshes a loaded banner every 2 s: its later reports reach the slot.
    auto refreshing = [](BannerRun& t) { t.settings(AdFormat::Banner).refresh = 2; };
    auto report = [](BannerRun& t) { t.seconds(1); };
    auto show = [](BannerRun& t) { t.show(); };
    auto hide = [](BannerRun& t) { t.hide(); };
    // The columns are name, reach, act, end state, loads, destroys, whether it is on the screen,
    // and whether the shown-again line is written.
    const Case cases[] = {
        {"empty, shown: a banner is created", nothing, show, State::NotLoaded, 1, 0, false, false},
        {"empty, hidden", nothing, hide, State::Empty, 0, 0, false, false},
        {"pending, shown again: replaced", pending, show, State::NotLoaded, 1, 1, false, false},
        {"pending, loads", pending, report, State::Shown, 0, 0, true, false},
        {"pending, fails",
         [](BannerRun& t) {
             t.settings(AdFormat::Banner).fill = false;
             t.show();
         },
         report, State::NotLoaded, 0, 0, false, false},
        {"pending, hidden, then loads", pending,
         [](BannerRun& t) {
             // Hiding a pending banner does not cancel it: when the load reports, the banner is
             // shown all the same.
             t.hide();
             t.seconds(1);
         },
         State::Shown, 0, 0, true, false},
        {"failed, shown: replaced", failed, show, State::NotLoaded, 1, 1, false, false},
        {"shown, hidden", shown, hide, State::Hidden, 0, 0, false, false},
        {"shown, shown again", shown, show, State::Shown, 0, 0, true, true},
        {"hidden, shown: the same banner", hidden, show, State::Shown, 0, 0, true, true},
        {"hidden, hidden", hidden, hide, State::Hidden, 0, 0, false, false},
        {"shown, a refresh fails",
         [=](BannerRun& t) {
             refreshing(t);
             shown(t);
         },
         [](BannerRun& t) {
             // Turned off only after the first load has filled, so it is the refresh that fails.
             // The slot falls back to not loaded, but the banner is neither destroyed nor loaded
             // anew by the manager.
             t.settings(AdFormat::Banner).fill = false;
             t.seconds(2.5);
         },
         State::NotLoaded, 0, 0, false, false},
        {"hidden, a refresh loads",
         [=](BannerRun& t) {
             refreshing(t);
             hidden(t);
         },
         [](BannerRun& t) { t.seconds(2.5); }, State::Shown, 0, 0, true, false},
    };
    for (const SlotOps& slot : kSlots) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(slot.show) + ": " + c.name);
            // A new fixture for each pair of slot and case, 7 by 13 or 91 runs, so no state
            // carries over.
            BannerRun t(slot);
            t.startAndSettle();
            c.reach(t);
            // Taken after reach, so its own calls are left out: "shown, shown again" has already
            // made one load and expects 0 more.
            const int loads = t.bannerCalls("load"), destroys = t.bannerCalls("destroy");
            // Drops the lines written by reach, so a shown-again line found below must come from
            // the act.
            t.logs->clear();
            c.act(t);
            EXPECT_EQ(t.state(), c.to) << name(t.state());
            EXPECT_EQ(t.bannerCalls("load") - loads, c.loads);
            EXPECT_EQ(t.bannerCalls("destroy") - destroys, c.destroys);
            EXPECT_EQ(t.displayed(), c.displayed);
            if (slot.shownAgainLog) {
                EXPECT_EQ(t.logged(LogLevel::Info, slot.shownAgainLog), c.shownAgain);
            }
        }
    }
}

TEST(BannerRotation, CreationsAcrossSlotsWalkTheIdsAndWrap) {
    const std::string test(AdmobAdManager::kTestBannerId);
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        bool showTestAds;
        int startAt;
        std::vector<std::string> units;
        int bannerIncAfter;
    };
    // With three ids, indexes 0, 1, 2 and then 0 give a, b, c, a and leave the index at 1. With
    // index 5 and two ids, the first banner gets the test unit and the index goes to 0, so the
    // second gets a and leaves it at 1.
    const Case cases[] = {
        {"three ids", {"a", "b", "c"}, false, 0, {"a", "b", "c", "a"}, 1},
        {"empty entries stand for the test unit",
         {"", "b", ""},
         false,
         0,
         {test, "b", test, test},
         1},
        {"an empty list always gives the test unit", {}, false, 0, {test, test}, 0},
        {"test ads leave the index alone", {"a", "b", "c"}, true, 1, {test, test, test}, 1},
        {"an index past the end gives the test unit and wraps",
         {"a", "b"},
         false,
         5,
         {test, "a"},
         1},
    };
    const char* showOps[] = {"ShowAdMobBannerTopLeft", "ShowAdMobBannerTopRight",
                             "ShowAdMobRectangleBannerBottomLeft",
                             "ShowAdMobRectangleBannerBottomRight"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFixture f;
        f.startAndSettle([&](AdmobAdManager& m) {
            m.admobBannerIds = c.ids;
            m.ShowTestAds = c.showTestAds;
        });
        f.probe().setBannerInc(c.startAt);
        std::vector<std::string> units;
        for (std::size_t i = 0; i < c.units.size(); ++i) {
            // No case lists more than four units, so each show finds an empty slot and creates a
            // banner, never replacing one.
            f.manager->callOperation(showOps[i % 4]);
            // Read before any time passes: the load is requested within the show call itself.
            units.push_back(f.ads().lastLoadedUnit(AdFormat::Banner));
        }
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(f.probe().bannerInc(), c.bannerIncAfter);
    }
}

class BannerTest : public ::testing::Test, public AdsFixture {};

TEST_F(BannerTest, TheAdaptiveTopBannerPushesTheSmallTopBannersAsideOnlyOnceItHasLoaded) {
    startAndSettle();
    manager->ShowAdMobBannerTopLeft();
    manager->ShowAdMobBannerTopRight();
    seconds(1);
    manager->ShowAdmobAdpativeBannerTop();
    EXPECT_TRUE(manager->bannerViewTopLeftShowing);
    EXPECT_TRUE(manager->bannerViewTopRightShowing);
    EXPECT_FALSE(manager->bannerViewFullAdaptiveTopLoaded);
    seconds(1);
    EXPECT_TRUE(manager->bannerViewFullAdaptiveTopShowing);
    // Loading has put the adaptive banner on the screen, but the two small ones are still there.
    EXPECT_EQ(ads().shownBanners().size(), 3u);
    EXPECT_FALSE(logged(LogLevel::Info, "TopAdpShow"));

    // This second request finds the banner loaded. Only on this path are the small top banners
    // hidden and the line logged.
    manager->ShowAdmobAdpativeBannerTop();
    EXPECT_FALSE(manager->bannerViewTopLeftShowing);
    EXPECT_FALSE(manager->bannerViewTopRightShowing);
    EXPECT_TRUE(logged(LogLevel::Info, "TopAdpShow"));
    ASSERT_EQ(ads().shownBanners().size(), 1u);
    EXPECT_EQ(ads().shownBanners()[0].position, AdPosition::Top);
    EXPECT_EQ(ads().shownBanners()[0].size.kind, AdSize::Kind::AnchoredAdaptive);
}

TEST_F(BannerTest, HideAllLeavesOnlyTheBottomRightRectangle) {
    startAndSettle();
    for (const SlotOps& s : kSlots) manager->callOperation(s.show);
    seconds(1);
    // The slots do not exclude one another while loading: seven shows give seven banners on the
    // screen, three of them full-width ones at the top.
    ASSERT_EQ(ads().shownBanners().size(), 7u);
    manager->HideAllAdmobBanners();
    ASSERT_EQ(ads().shownBanners().size(), 1u);
    EXPECT_EQ(ads().shownBanners()[0].position, AdPosition::BottomRight);
    EXPECT_EQ(ads().shownBanners()[0].size, AdSize::mediumRectangle());
}

TEST_F(BannerTest, AReplacedBannersLateReportChangesNothing) {
    startAndSettle();
    settings(AdFormat::Banner).latency = 1;
    manager->ShowAdMobBannerTopLeft();
    settings(AdFormat::Banner).latency = 3;
    settings(AdFormat::Banner).fill = false;
    manager->ShowAdMobBannerTopLeft();  // destroys the first before it reports
    // The first banner's report is due at 1 s and the second's at 3 s. At 1.5 s both flags would
    // be set if the report of the destroyed banner still reached the slot.
    seconds(1.5);
    EXPECT_FALSE(probe().slot(TopLeft).loaded);
    EXPECT_FALSE(manager->bannerViewTopLeftShowing);
}

// Panels that each carry a RectBanner share the one rectangle.
TEST(RectBannerPanels, DisablingAnyPanelHidesTheSharedRectangle) {
    AdsFixture f;
    f.engine.scenes().addToBuild("Splash", [](Scene& s) {
        s.createRoot("AdmobAdManager").addComponent<AdmobAdManager>();
        for (const char* panel : {"PanelA", "PanelB"}) {
            auto& p = s.createRoot(panel);
            // Switched off before the component is added, so no banner is requested until the test
            // activates the panel.
            p.setActive(false);
            p.addComponent<RectBanner>();
        }
    });
    f.engine.start();
    f.manager = AdmobAdManager::instance.get();
    f.seconds(1);
    // The manager's object was created first but is no longer among the scene's roots, so index 0
    // is PanelA and index 1 is PanelB.
    auto* a = f.engine.scenes().activeScene()->roots()[0].get();
    auto* b = f.engine.scenes().activeScene()->roots()[1].get();
    a->setActive(true);
    f.seconds(1);
    b->setActive(true);
    EXPECT_EQ(f.calls(AdFormat::Banner, "load"), 1);  // B shows the loaded banner again
    // PanelB is still active, but the slot does not count its users: one panel going off hides the
    // rectangle for both.
    a->setActive(false);
    EXPECT_TRUE(f.ads().shownBanners().empty());
    EXPECT_FALSE(f.probe().slot(RectBottomLeft).showing);
    a->setActive(true);
    ASSERT_EQ(f.ads().shownBanners().size(), 1u);
    EXPECT_EQ(f.ads().shownBanners()[0].position, AdPosition::BottomLeft);
}

TEST(RectBannerPanels, WithoutAManagerItWarnsOnceAndShowsNothing) {
    AdsFixture f;
    f.engine.scenes().addToBuild(
        "S", [](Scene& s) { s.createRoot("Panel").addComponent<RectBanner>(); });
    // The fixture's manager pointer stays null in this test, so the probe must not be used.
    f.engine.start();
    SceneObject* panel = f.engine.find("Panel");
    panel->setActive(false);
    // The panel is enabled a second time and again finds no manager, but adds no second warning.
    panel->setActive(true);
    EXPECT_EQ(
        f.logCount("RectBanner on Panel: no AdmobAdManager instance; the banner is not shown"), 1);
    EXPECT_EQ(f.calls(AdFormat::Banner, "create"), 0);
}

}  // namespace
}  // namespace bd::test
