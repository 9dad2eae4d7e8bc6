/*
 * Runs the consent controller against the simulated consent service and checks the log, the calls
 * made and whether a form appeared. The outcome is set through ConsentSettings before the engine
 * starts, because the controller runs its flow without further prompting once its scene is up. An
 * update comes first, then the loading of the form, which is shown only if consent is required. A
 * failed update ends the flow before the form is asked for.
 */
#include <gtest/gtest.h>

#include "AdsManager/GoogleMobileAdsConsentController.h"
#include "tests/ads/AdsFixture.h"

namespace bd::test {
namespace {

// Logged after any successful update, even when no form is needed, so this line does not prove
// that a form was shown.
constexpr const char* kFormLine = "Consent form Required";

TEST(ConsentFlow, LogsTheFormStepWhateverTheOutcomeAndErrorsAsErrors) {
    struct Case {
        const char* name;
        ConsentSettings settings;
        std::vector<std::pair<LogLevel, std::string>> logs;
        bool formShown;
        std::vector<std::string> calls;
    };
    auto with = [](bool required, std::string updateError, std::string formError) {
        ConsentSettings s;
        s.required = required;
        s.updateError = std::move(updateError);
        s.formError = std::move(formError);
        return s;
    };
    const Case cases[] = {
        {"settled, no form required",
         with(false, "", ""),
         {{LogLevel::Info, kFormLine}},
         false,
         {"update", "load-form"}},
        {"required: the form is shown and answered",
         with(true, "", ""),
         {{LogLevel::Info, kFormLine}},
         true,
         {"update", "load-form"}},
        {"the update fails",
         with(true, "network unreachable", ""),
         {{LogLevel::Error, "network unreachable"}},
         false,
         {"update"}},
        {"the form fails",
         with(true, "", "form unavailable"),
         {{LogLevel::Info, kFormLine}, {LogLevel::Error, "form unavailable"}},
         false,
         {"update", "load-form"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFixture f;
        f.sdk.consent = c.settings;
        bool formSeen = false;
        f.engine.scenes().addToBuild("S", [](Scene& s) {
            s.createRoot("Consent").addComponent<GoogleMobileAdsConsentController>();
        });
        f.engine.start();
        // The form closes again once answered, so it is looked for after every one of the 180
        // frames, three seconds in all. A single look at the end would miss it.
        for (int i = 0; i < 180; ++i) {
            f.frames(1);
            formSeen = formSeen || f.engine.service<ConsentInformation>().formShowing();
        }
        std::vector<std::pair<LogLevel, std::string>> seen;
        for (const auto& l : f.logs->lines()) seen.emplace_back(l.level, l.text);
        // The whole log is compared in order, so one extra line at any level fails the case.
        EXPECT_EQ(seen, c.logs);
        EXPECT_EQ(formSeen, c.formShown);
        EXPECT_EQ(f.engine.service<ConsentInformation>().calls(), c.calls);
        // There must be parameters before the next check reads through them.
        ASSERT_TRUE(f.engine.service<ConsentInformation>().lastParameters());
        EXPECT_FALSE(
            f.engine.service<ConsentInformation>().lastParameters()->tagForUnderAgeOfConsent);
    }
}

TEST(ConsentFlow, OnceAnsweredNoFormIsRequiredAgainInTheRun) {
    AdsFixture f;
    f.sdk.consent.required = true;
    f.engine.scenes().addToBuild("S", [](Scene& s) {
        s.createRoot("Consent").addComponent<GoogleMobileAdsConsentController>();
    });
    f.engine.start();
    f.seconds(3);
    EXPECT_EQ(f.engine.service<ConsentInformation>().status(), ConsentStatus::Obtained);
    // Building the scene again creates a new controller, which runs the flow a second time. The
    // form line is therefore logged twice, but the service remembers the answer and shows the form
    // once.
    f.engine.scenes().loadScene("S");
    f.seconds(3);
    EXPECT_EQ(f.logCount(kFormLine), 2);
    EXPECT_EQ(std::count(f.adEvents.begin(), f.adEvents.end(), Seen{"consent", "form-shown"}), 1);
}

}  // namespace
}  // namespace bd::test
