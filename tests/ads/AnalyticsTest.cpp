/*
 * Checks what the ad manager sends to analytics and what the simulated SDK keeps of it. The first
 * tests run the manager through the fixture: events come from LogEvent, from paid ads and from
 * rewards, and are read back from the fixture's feed or from the SDK's own lists. The later ones
 * use a bare Engine and its Analytics service to check the events file, the limited window held in
 * memory and the record of calls. Where the file matters, a DataFolder is put into the engine
 * before Analytics is first asked for.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/Json.h"
#include "platform/sdk/DataFolder.h"
#include "tests/ads/AdsFixture.h"

namespace bd::test {
namespace {

// GoogleTest builds a new object for each TEST_F, so every test has its own engine, settings and
// records.
class AnalyticsTest : public ::testing::Test, public AdsFixture {};

TEST_F(AnalyticsTest, LogEventSendsOnlyOnceTheCheckHasReportedAvailable) {
    start();
    manager->LogEvent("level_complete_city3");  // before the check: dropped for good
    seconds(0.1);
    // At 0.1 s the dependency check has still not reported, so this event is dropped as well.
    manager->LogEvent("level_complete_city4");
    seconds(0.2);
    EXPECT_TRUE(logged(LogLevel::Info, "✅ Firebase initialized successfully"));
    EXPECT_TRUE(probe().firebaseInitialized());
    manager->LogEvent("level_complete_offroad0");
    seconds(1);
    // A further second has passed and there is still one event, which shows that the two early
    // ones were not queued for later.
    EXPECT_EQ(analytics, (std::vector<Seen>{{"level_complete_offroad0", ""}}));
}

// LogEvent waits for a successful check, while the paid and reward handlers send without asking
// for it. That is why two events arrive here although Firebase was never initialized.
TEST_F(AnalyticsTest, AFailedCheckDropsLogEventButNotTheRevenueAndRewardEvents) {
    sdk.analytics.available = false;
    // The amount is in millionths: 750 / 1,000,000 gives the 0.00075 expected below.
    settings(AdFormat::Interstitial).paidMicros = 750;
    startAndSettle();
    EXPECT_TRUE(logged(LogLevel::Error,
                       "❌ Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_EQ(probe().dependencyStatus(), DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(probe().firebaseInitialized());
    manager->LogEvent("level_complete_city0");
    manager->ShowAdmobInterstitialAd();
    // Six seconds take the interstitial past its closing, so the rewarded ad does not meet another
    // full-screen ad.
    seconds(6);
    manager->ShowRewardedVideoAd();
    seconds(6);
    EXPECT_EQ(analytics,
              (std::vector<Seen>{{"ad_revenue", "value=0.00075;currency=USD"},
                                 {"reward_earned", "value=0.10000000149011612;currency=USD"}}));
    // The dropped level event never reached the SDK, and collection was not switched on.
    const auto& calls = engine.service<Analytics>().calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "log level_complete_city0"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "collection on"), 0);
}

TEST_F(AnalyticsTest, TheRewardValueIsSinglePrecisionPointOneWidened) {
    startAndSettle();
    manager->ShowRewardedVideoAd();
    seconds(6);
    const auto& events = engine.service<Analytics>().events();
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].parameters.size(), 2u);
    EXPECT_EQ(events[0].parameters[0].name, "value");
    // std::get throws if the parameter holds another type, so this also checks that the value was
    // sent as a double.
    const double value = std::get<double>(events[0].parameters[0].value);
    // 0.1 as a float is slightly more than 0.1, and widening it to double keeps that difference.
    // The comparison is exact on purpose: a value computed in double would be 0.1 and fail here.
    EXPECT_EQ(value, 0.10000000149011612);
    EXPECT_NE(value, 0.1);
    EXPECT_EQ(std::get<std::string>(events[0].parameters[1].value), "USD");
}

TEST_F(AnalyticsTest, ARaisingSdkLosesTheEventButNothingElse) {
    sdk.analytics.raise = true;
    startAndSettle();
    manager->LogEvent("level_complete_city1");  // swallowed without a word
    // A failed LogEvent leaves no error line, unlike the failed reward_earned sends further down,
    // which are logged.
    EXPECT_FALSE(logged(LogLevel::Error,
                        "Analytics event level_complete_city1 was not sent: "
                        "analytics is not able to log the event "
                        "level_complete_city1"));
    // The closed handler of a rewarded interstitial goes on past its failed send.
    manager->ShowRewardedInterstitialAd();
    seconds(6);
    EXPECT_TRUE(logged(LogLevel::Info, "Rewarded interstitial ad full screen content closed."));
    EXPECT_FALSE(probe().isLoadedRewardedIntersitialAd());
    // One showing sends reward_earned twice, so the failure is logged twice.
    EXPECT_EQ(logCount("Analytics event reward_earned was not sent: analytics is not able to log "
                       "the event reward_earned"),
              2);
    EXPECT_TRUE(analytics.empty());
    // Both were handed to the SDK, as was the level event; none was kept.
    const auto& calls = engine.service<Analytics>().calls();
    // The SDK notes a call before it raises, so the list shows what was handed over even though
    // the feed stayed empty.
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         "log reward_earned value=0.10000000149011612;currency=USD"),
              2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "log level_complete_city1"), 1);
}

TEST_F(AnalyticsTest, ARewardedInterstitialWatchedToTheRewardSendsRewardEarnedTwice) {
    startAndSettle();
    manager->ShowRewardedInterstitialAd();
    // Long enough for both the reward and the closing. One of the two events comes from the closed
    // handler.
    seconds(6);
    EXPECT_EQ(eventCount("reward_earned"), 2);
    EXPECT_TRUE(logged(LogLevel::Info, "Rewarded interstitial ad recorded an impression."));
}

TEST_F(AnalyticsTest, TheRewardedInterstitialsPaidEventOnlyLogs) {
    settings(AdFormat::RewardedInterstitial).paidMicros = 750;
    // With the reward off, no reward event mixes with the paid report, which arrives within the
    // two frames run below.
    settings(AdFormat::RewardedInterstitial).reward = false;
    startAndSettle();
    manager->ShowRewardedInterstitialAd();
    frames(2);
    // This handler logs the raw 750 millionths and sends nothing, whereas the interstitial's
    // handler converts the amount and sends ad_revenue.
    EXPECT_TRUE(logged(LogLevel::Info, "Rewarded interstitial ad paid 750 USD."));
    EXPECT_EQ(eventCount("ad_revenue"), 0);
}

// A scratch data folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
        // literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "busdrive-ads-XXXXXX");
        path_ = ::mkdtemp(pattern.data());
    }
    // Takes the files inside along. The tests declare the folder before the engine, so the engine
    // and its services are gone before the folder is removed.
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Returns the lines without their newlines. A file that cannot be opened gives an empty list, and
// a newline at the end adds no empty entry.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(AnalyticsEventsFile, KeepsEveryEventInOrderWithItsParametersAcrossRuns) {
    TempFolder folder;
    const auto file = folder.path() / std::string(Analytics::kEventsFileName);
    // Each turn builds a new engine over the same folder, as two runs of the game would.
    for (int run = 0; run < 2; ++run) {
        Engine engine;
        engine.emplaceService<DataFolder>(folder.path());
        Analytics& a = engine.service<Analytics>();
        a.logEvent("level_complete_city" + std::to_string(run));
        a.logEvent("ad_revenue", {{"value", 0.00075}, {"currency", "US\"D"}});
        // Memory starts empty in each run, so it holds two events both times, while the file is
        // appended to and ends with four lines.
        EXPECT_EQ(a.events().size(), 2u);
        EXPECT_EQ(a.eventsFile(), file);
    }
    EXPECT_EQ(lines(file),
              (std::vector<std::string>{
                  R"({"event":"level_complete_city0","params":{}})",
                  R"({"event":"ad_revenue","params":{"value":0.00075,"currency":"US\"D"}})",
                  R"({"event":"level_complete_city1","params":{}})",
                  R"({"event":"ad_revenue","params":{"value":0.00075,"currency":"US\"D"}})"}));
}

TEST(AnalyticsEventsFile, EveryLineReadsBackAsJsonWhateverTheEventHolds) {
    TempFolder folder;
    {
        Engine engine;
        engine.emplaceService<DataFolder>(folder.path());
        Analytics& a = engine.service<Analytics>();
        // JSON has no number for NaN or infinity, and the byte 0xff cannot occur in UTF-8. Written
        // as they stand, these would make the line unreadable.
        a.logEvent("ad_revenue",
                   {{"value", std::numeric_limits<double>::quiet_NaN()}, {"currency", "U\xffSD"}});
        a.logEvent("ad_revenue", {{"value", std::numeric_limits<double>::infinity()}});
    }
    const auto file = folder.path() / std::string(Analytics::kEventsFileName);
    // The permissions are compared as a whole, so any bit for the group or for others fails the
    // test too.
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "the player's alone";
    const auto read = lines(file);
    ASSERT_EQ(read.size(), 2u);
    // Stops at the first bad line, before the parsing below would meet it.
    for (const std::string& line : read) ASSERT_TRUE(Json::accept(line)) << line;
    const Json first = Json::parse(read[0]);
    EXPECT_TRUE(first["params"]["value"].is_null());
    // The bytes ef bf bd are U+FFFD, the replacement character, which stands where the invalid
    // byte was.
    EXPECT_EQ(first["params"]["currency"], "U\xef\xbf\xbdSD");
    EXPECT_TRUE(Json::parse(read[1])["params"]["value"].is_null());
}

TEST(AnalyticsEventsFile, AnUnwritableFolderKeepsEventsInMemoryWithOneWarning) {
    TempFolder folder;
    // A plain file sits where the data folder should be, so nothing can be created beneath it.
    // This holds even for a root user, whom permission bits would not stop.
    const auto blocker = folder.path() / "file";
    std::ofstream(blocker) << "not a folder";
    Engine engine;
    auto logs = std::make_shared<CapturingLogSink>();
    engine.log().addSink(logs);
    engine.emplaceService<DataFolder>(blocker);
    Analytics& a = engine.service<Analytics>();
    a.logEvent("one");
    a.logEvent("two");
    EXPECT_EQ(a.events().size(), 2u);
    // Two events could not be written, yet there is one line: the second failure is not reported
    // again.
    ASSERT_EQ(logs->lines().size(), 1u);
    EXPECT_EQ(logs->lines()[0].level, LogLevel::Warning);
}

// Hours of play log thousands of events: every one reaches the file and the feed, while
// memory keeps only the latest, oldest first.
TEST(AnalyticsSdk, ALongSittingKeepsTheLatestEventsAndCallsWhileTheFileGetsEveryOne) {
    TempFolder folder;
    Engine engine;
    engine.emplaceService<DataFolder>(folder.path());
    int fed = 0;
    engine.changes().subscribe([&](const Change& c) { fed += c.kind == "analytics"; });
    Analytics& a = engine.service<Analytics>();
    constexpr int kLogged = 3000;
    constexpr auto kKept = static_cast<int>(RecentWindow<AnalyticsEvent>::kKept);
    for (int n = 0; n < kLogged; ++n) {
        // The parameter numbers the events from 0 to 2999, so the two ends of the window show
        // which ones were kept.
        a.logEvent("level_complete_city", {{"level", static_cast<double>(n)}});
    }
    // total counts everything ever logged, while size counts what is still held.
    EXPECT_EQ(a.events().total(), static_cast<std::uint64_t>(kLogged));
    ASSERT_EQ(a.events().size(), RecentWindow<AnalyticsEvent>::kKept);
    // With a window of K events, numbers 3000 - K to 2999 remain. If K were 1000, the first would
    // be 2000.
    EXPECT_EQ(std::get<double>(a.events()[0].parameters.at(0).value), kLogged - kKept);
    EXPECT_EQ(std::get<double>(a.events().back().parameters.at(0).value), kLogged - 1);
    EXPECT_EQ(a.calls().size(), RecentWindow<std::string>::kKept);
    EXPECT_EQ(a.calls().total(), static_cast<std::uint64_t>(kLogged));
    // A whole number held as a double is written without a decimal part, hence level=2999.
    EXPECT_EQ(a.calls().back(), "log level_complete_city level=" + std::to_string(kLogged - 1));
    EXPECT_EQ(fed, kLogged);
    EXPECT_EQ(lines(a.eventsFile()).size(), static_cast<std::size_t>(kLogged));
}

TEST(AnalyticsSdk, RaisesWhenToldToAndKeepsNothingWhileCollectionIsOffButRecordsEveryCall) {
    Engine engine;
    Analytics& a = engine.service<Analytics>();
    a.checkAndFixDependencies({});
    sdkSettings(engine).analytics.raise = true;
    EXPECT_THROW(a.logEvent("ad_revenue", {{"value", 0.00075}, {"currency", "USD"}}),
                 AnalyticsError);
    sdkSettings(engine).analytics.raise = false;
    a.setAnalyticsCollectionEnabled(false);
    a.logEvent("y");
    EXPECT_TRUE(a.events().empty());
    // Four calls are listed though no event was kept: the one that raised and the one made with
    // collection off both count as calls.
    EXPECT_EQ(a.calls(), (std::vector<std::string>{"check-dependencies",
                                                   "log ad_revenue value=0.00075;currency=USD",
                                                   "collection off", "log y"}));
}

TEST(DependencyStatusField, ReadsAndWritesAsItsName) {
    // Starts from a different value than the one read, so the check below proves that s was
    // written.
    DependencyStatus s = DependencyStatus::Available;
    EXPECT_TRUE(FieldCodec<DependencyStatus>::fromText("UnavailableOther", s, {}));
    EXPECT_EQ(s, DependencyStatus::UnavailableOther);
    EXPECT_EQ(FieldCodec<DependencyStatus>::toText(s), "UnavailableOther");
    EXPECT_FALSE(FieldCodec<DependencyStatus>::fromText("7", s, {}));
}

}  // namespace
}  // namespace bd::test
