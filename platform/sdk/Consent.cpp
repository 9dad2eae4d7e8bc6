/*
 * Simulates a consent flow in which each call is recorded at once while its outcome waits in the
 * SdkEventQueue. On delivery, any state change comes before the handler runs. The form call reads
 * the status left by delivered updates, so the game has to wait for the update's handler before
 * asking for the form.
 */
#include "platform/sdk/Consent.h"

#include "platform/core/Engine.h"
#include "platform/sdk/SdkEventQueue.h"
#include "platform/sdk/SdkSettings.h"

namespace bd {

namespace {
constexpr int kUpdateFailed = 1;
constexpr int kFormFailed = 2;
}  // namespace

void ConsentInformation::record(std::string_view what) {
    calls_.emplace_back(what);
    engine_.changes().emit("ad-call", "consent", what);
}

void ConsentInformation::event(std::string_view what) {
    engine_.changes().emit("ad-event", "consent", what);
}

void ConsentInformation::update(const ConsentRequestParameters& parameters, Done onUpdated) {
    record("update");
    last_ = parameters;
    const ConsentSettings s = sdkSettings(engine_).consent;
    engine_.service<SdkEventQueue>().post(s.latency, [this, s, done = std::move(onUpdated)] {
        std::optional<FormError> error;
        // A failed update leaves status_ as it was, so an earlier Required still lets the form
        // load.
        if (!s.updateError.empty()) {
            error = FormError{kUpdateFailed, s.updateError};
            event("update-failed");
        } else {
            // An answered form outranks the setting: with obtained_ and required both true, the
            // result is Obtained.
            status_ = obtained_    ? ConsentStatus::Obtained
                      : s.required ? ConsentStatus::Required
                                   : ConsentStatus::NotRequired;
            event("updated");
        }
        if (done) done(error);
    });
}

void ConsentInformation::loadAndShowConsentFormIfRequired(Done onDismissed) {
    record("load-form");
    const ConsentSettings s = sdkSettings(engine_).consent;
    SdkEventQueue& queue = engine_.service<SdkEventQueue>();
    if (status_ != ConsentStatus::Required) {
        queue.post(0, [this, done = std::move(onDismissed)] {
            event("form-not-required");
            if (done) done(std::nullopt);
        });
        return;
    }
    if (!s.formError.empty()) {
        queue.post(s.latency, [this, s, done = std::move(onDismissed)] {
            event("form-failed");
            if (done) done(FormError{kFormFailed, s.formError});
        });
        return;
    }
    // The lambda is mutable so that done can be moved into the inner report. With latency 1 and
    // answer 2, the form shows about one second after the call and is dismissed about two seconds
    // later.
    queue.post(s.latency, [this, s, &queue, done = std::move(onDismissed)]() mutable {
        formShowing_ = true;
        event("form-shown");
        queue.post(s.answer, [this, done = std::move(done)] {
            formShowing_ = false;
            obtained_ = true;
            status_ = ConsentStatus::Obtained;
            event("form-dismissed");
            if (done) done(std::nullopt);
        });
    });
}

}  // namespace bd
