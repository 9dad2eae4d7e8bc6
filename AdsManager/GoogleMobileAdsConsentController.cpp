#include "AdsManager/GoogleMobileAdsConsentController.h"

#include "platform/core/Engine.h"

namespace bd {

const TypeInfo& GoogleMobileAdsConsentController::typeInfo() const {
    static const TypeInfo info =
        TypeBuilder<GoogleMobileAdsConsentController>("GoogleMobileAdsConsentController")
            .op("FuncStart", &GoogleMobileAdsConsentController::FuncStart)
            .build();
    return info;
}

void GoogleMobileAdsConsentController::onStart() {
    FuncStart();
}

void GoogleMobileAdsConsentController::FuncStart() {
    ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    engine().service<ConsentInformation>().update(
        request,
        [me = handleAs<GoogleMobileAdsConsentController>()](const std::optional<FormError>& error) {
            if (auto* c = me.get()) c->OnConsentInfoUpdated(error);
        });
}

void GoogleMobileAdsConsentController::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    Engine& e = engine();
    if (error) {
        e.log().error(error->message);
        return;
    }
    // The outcome only goes to the log, so it needs nothing of this behaviour and is
    // written even if the object is gone by the time the form is answered.
    e.service<ConsentInformation>().loadAndShowConsentFormIfRequired(
        [&e](const std::optional<FormError>& formError) {
            e.log().info("Consent form Required");
            if (formError) e.log().error(formError->message);
        });
}

}  // namespace bd
