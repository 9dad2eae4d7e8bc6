// A session driven step by step, where a script alone cannot see the effect: the SDK
// settings the simulations read, what later runs inherit, and the trace.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CommandTable.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "app/TempFolder.h"
#include "app/TraceWriter.h"
#include "app/Words.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "tests/app/RunnerScenes.h"

namespace bd::test {
namespace {

// Holds one session on the test scenes, with its own data folder and an in-memory trace. The order
// of the members matters: session is declared last, so it is destroyed first and can still write
// to the trace and use the folder while it closes.
class SessionTest : public ::testing::Test {
  protected:
    SessionTest() {
        Session::Options options;
        options.start.dataFolder = folder.path();
        options.trace = &trace;
        options.label = "unit";
        // Created in the body because the options must be filled first. The folder and the trace
        // already exist by then, as members are initialised before the body runs.
        session = std::make_unique<Session>(testGame(), std::move(options));
    }
    // Splits a line into words, parses them to a command and runs it on the session. An
    // expectation that does not hold comes back as a Failure, while a script error is thrown. Only
    // the words of the split are used, so the lines given here must be well formed.
    std::optional<Failure> step(const std::string& line) {
        return parseCommand(splitWords(line).words)(*session);
    }
    // Asks the session afresh on each call instead of keeping a reference, since a kill or restart
    // inside a test moves on to another run.
    SdkSettings& sdk() { return session->app().sdk(); }

    TempFolder folder;
    std::ostringstream traceText;
    TraceWriter trace{traceText};
    std::unique_ptr<Session> session;
};

TEST_F(SessionTest, AdSettingsReachOneFormatOrAll) {
    step("ads interstitial fill off");
    EXPECT_FALSE(sdk().of(AdFormat::Interstitial).fill);
    // The banner is checked as well to show that naming one format leaves the others alone.
    EXPECT_TRUE(sdk().of(AdFormat::Banner).fill);
    step("ads all latency 2.5");
    // 2.5 has an exact binary form, so comparing with plain equality is sound here.
    for (AdFormat f : kAdFormats) EXPECT_EQ(sdk().of(f).latency, 2.5);
    step("ads rewarded show-fail on");
    step("ads app-open expire 30");
    step("ads rewarded-interstitial watch 3");
    step("ads rewarded reward off");
    step("ads interstitial background on");
    // The amount is in micros, millionths of the currency unit: 120000 is 0.12 EUR.
    step("ads banner paid 120000 EUR");
    EXPECT_TRUE(sdk().of(AdFormat::Rewarded).showFail);
    EXPECT_EQ(sdk().of(AdFormat::AppOpen).expire, 30);
    EXPECT_EQ(sdk().of(AdFormat::RewardedInterstitial).watch, 3);
    EXPECT_FALSE(sdk().of(AdFormat::Rewarded).reward);
    EXPECT_TRUE(sdk().of(AdFormat::Interstitial).background);
    EXPECT_EQ(sdk().of(AdFormat::Banner).paidMicros, 120000);
    EXPECT_EQ(sdk().of(AdFormat::Banner).paidCurrency, "EUR");
    // Clears the optional altogether, which is not the same as a paid amount of 0.
    step("ads banner paid none");
    EXPECT_FALSE(sdk().of(AdFormat::Banner).paidMicros.has_value());
}

TEST_F(SessionTest, AnalyticsAndConsentSettings) {
    step("analytics status unavailable");
    step("analytics delay 1.5");
    step("analytics throw on");
    EXPECT_FALSE(sdk().analytics.available);
    EXPECT_EQ(sdk().analytics.delay, 1.5);
    EXPECT_TRUE(sdk().analytics.raise);
    step("consent required");
    // The quotes make the two words one argument; without them the command would get "no" and
    // "network" apart.
    step("consent update-error \"no network\"");
    step("consent form-error broken");
    EXPECT_TRUE(sdk().consent.required);
    EXPECT_EQ(sdk().consent.updateError, "no network");
    EXPECT_EQ(sdk().consent.formError, "broken");
    step("consent not-required");
    EXPECT_FALSE(sdk().consent.required);
}

TEST_F(SessionTest, LaterRunsInheritTheWorldButNotTheRun) {
    step("ads rewarded fill off");
    step("fps 30");
    step("seed 9");
    step("zone +01:00");
    step("wait 2");
    // Read just before the kill, so the equality below shows that the clock neither falls back nor
    // jumps between runs.
    const std::int64_t before = session->app().localClock().utcNowTicks();
    step("kill");
    EXPECT_EQ(session->runNumber(), 2);
    EXPECT_FALSE(sdk().of(AdFormat::Rewarded).fill);
    EXPECT_EQ(session->app().host().framesPerSecond(), 30);
    EXPECT_EQ(session->app().localClock().utcNowTicks(), before);
    // One hour ahead is 3600 s, turned into ticks.
    EXPECT_EQ(session->app().localClock().offsetTicksAt(before), 3600 * calendar::kTicksPerSecond);
    // A new generator with the same seed gives the value a first draw must have. The match shows
    // that the next run starts the seeded sequence from its beginning.
    Random seeded(9);
    EXPECT_EQ(session->engine().random().value(), seeded.value());
    // The run itself starts over: no frame yet, no scene until the first one.
    EXPECT_FALSE(session->app().started());
    EXPECT_EQ(session->engine().scenes().activeScene(), nullptr);
}

TEST_F(SessionTest, ErrorsAreThrownNotReturned) {
    // No frame has run yet, so there is no scene and no button to tap. After the frame below, the
    // call fails for another reason: the controller has no operation named Fly.
    EXPECT_THROW(step("tap PlayButton"), ScriptError);
    step("frames 1");
    EXPECT_THROW(step("call Fly"), ScriptError);
    EXPECT_FALSE(step("expect scene Menu").has_value());
    // An expectation that does not hold is a result, not an error: it is returned with both sides
    // worded alike, so they can be printed together.
    const auto failure = step("expect scene Level");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->expected, "scene Level");
    EXPECT_EQ(failure->found, "scene Menu");
}

// Each trace line is one JSON object with the engine's frame and times.
TEST_F(SessionTest, TraceHasOneLinePerChange) {
    step("frames 1");
    step("pref int Coins 5");
    step("call Retitle");
    // Set on the widget itself, to show that a change made without a command is traced too.
    session->engine().find("Volume")->getComponent<Slider>()->setValue(0.75f);
    step("call ShowSecret");
    step("call Warn");
    step("call Pause");
    step("call OpenSite");
    step("call Quit");
    session->app().noteQuit();
    step("restart");
    const std::string t = traceText.str();
    // In the order they must appear. Full lines are given where frame and times matter: after one
    // frame both times are 1/60 s, and after the restart all three are back at 0. The others are
    // fragments, so their times are left open.
    const std::vector<std::string> wanted = {
        R"({"frame":0,"game":0,"real":0,"kind":"run","subject":"unit","value":"start"})",
        R"({"frame":0,"game":0,"real":0,"kind":"scene","subject":"Menu","value":""})",
        R"("kind":"sound-play","subject":"Music","value":"theme"})",
        R"({"frame":1,"game":0.016666666666666666,"real":0.016666666666666666,"kind":"pref-set","subject":"Coins","value":"int 5"})",
        R"("kind":"label","subject":"Canvas/MainPanel/Title","value":"Ready"})",
        R"("kind":"slider","subject":"Canvas/MainPanel/Volume","value":"0.75"})",
        R"("kind":"active","subject":"Canvas/MainPanel/HiddenPanel","value":"true"})",
        R"("kind":"log","subject":"warning","value":"careful"})",
        R"("kind":"timescale","subject":"","value":"0"})",
        R"("kind":"url","subject":"","value":"https://example.com/policy"})",
        R"("kind":"quit","subject":"","value":""})",
        R"("kind":"pref-set","subject":"destroyed","value":"int 1"})",
        R"("kind":"pref-save","subject":"","value":""})",
        R"({"frame":0,"game":0,"real":0,"kind":"run","subject":"unit","value":"restart"})",
    };
    std::size_t at = 0;
    for (const std::string& w : wanted) {
        const std::size_t found = t.find(w, at);
        EXPECT_NE(found, std::string::npos) << "missing, in order: " << w << "\n" << t;
        // The next search starts where this one matched, which enforces the order but allows other
        // lines in between. A missing text leaves the position alone, so the rest are still
        // checked and reported.
        if (found != std::string::npos) at = found;
    }
    // The scene as built is not a change: HiddenPanel starts inactive without a line.
    EXPECT_EQ(t.find(R"("subject":"Canvas/MainPanel/HiddenPanel","value":"false")"),
              std::string::npos);
    std::istringstream lines(t);
    for (std::string line; std::getline(lines, line);) {
        // Searching backwards from position 0 can only match at 0, so this is a test of how the
        // line starts.
        EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
        EXPECT_EQ(line.back(), '}') << line;
    }
}

TEST_F(SessionTest, KilledRunsLeaveNothingInTheTrace) {
    step("frames 1");
    // The length so far marks the end of the first run's lines; whatever follows it was written by
    // the kill or after it.
    const std::size_t before = traceText.str().size();
    step("kill");
    const std::string after = traceText.str().substr(before);
    // Only the next run's own lines: the crash itself says nothing.
    EXPECT_EQ(
        after.rfind(R"({"frame":0,"game":0,"real":0,"kind":"run","subject":"unit","value":"kill"})",
                    0),
        0u)
        << after;
    // The theme has been playing since the first frame, so an orderly teardown would have had a
    // sound to stop.
    EXPECT_EQ(after.find("sound-stop"), std::string::npos) << after;
}

// What the app says while it starts belongs to the run it starts: the trace names the run
// first.
TEST(SessionTrace, ARunBeginsBeforeWhatItsAppSaysWhileStarting) {
    TempFolder folder;
    // Fills the store's file with bytes that are no database, so that opening it fails while the
    // app starts. The temporary stream closes at the end of the statement, which puts the bytes on
    // disk before the session opens the file.
    std::ofstream(folder.path() / std::string(PreferenceStore::databaseFileName))
        << std::string(8192, 'x');
    std::ostringstream text;
    TraceWriter trace(text);
    Session::Options options;
    options.start.dataFolder = folder.path();
    options.trace = &trace;
    options.label = "unit";
    Session session(testGame(), std::move(options));
    const std::string t = text.str();
    // The run line must be the very start of the text. The store's error, checked next, may come
    // only after it.
    EXPECT_EQ(
        t.rfind(R"({"frame":0,"game":0,"real":0,"kind":"run","subject":"unit","value":"start"})",
                0),
        0u)
        << t;
    EXPECT_NE(t.find(R"("kind":"log","subject":"error","value":"Preference store: cannot read)"),
              std::string::npos)
        << t;
}

}  // namespace
}  // namespace bd::test
