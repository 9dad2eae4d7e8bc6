#pragma once

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/sdk/Consent.h"

namespace bd {

// Runs the user-consent flow of the ad network once per creation of its object. It only
// logs: the ad manager initialises and loads ads on its own, consent or not.
class GoogleMobileAdsConsentController : public Behaviour {
  public:
    void onStart() override;
    const TypeInfo& typeInfo() const override;

    void FuncStart();
    void OnConsentInfoUpdated(const std::optional<FormError>& error);
};

}  // namespace bd
