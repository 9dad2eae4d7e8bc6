#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/EnumNames.h"

namespace bd {

class Engine;

enum class AdFormat { Banner, Interstitial, AppOpen, Rewarded, RewardedInterstitial };
inline constexpr std::array<AdFormat, 5> kAdFormats = {AdFormat::Banner, AdFormat::Interstitial,
                                                       AdFormat::AppOpen, AdFormat::Rewarded,
                                                       AdFormat::RewardedInterstitial};

// "banner", "interstitial", "app-open", "rewarded", "rewarded-interstitial": the names
// the change feed, the runner and the screen use.
template <>
struct EnumNames<AdFormat> {
    static constexpr std::pair<AdFormat, std::string_view> table[] = {
        {AdFormat::Banner, "banner"},
        {AdFormat::Interstitial, "interstitial"},
        {AdFormat::AppOpen, "app-open"},
        {AdFormat::Rewarded, "rewarded"},
        {AdFormat::RewardedInterstitial, "rewarded-interstitial"},
    };
};
inline std::string_view adFormatName(AdFormat format) {
    return enumName(format);
}
inline std::optional<AdFormat> parseAdFormat(std::string_view name) {
    return enumFromName<AdFormat>(name);
}

// How the simulated ad network behaves for one format. Changed at run time by the
// scenario runner; read by the simulation at each call.
struct AdFormatSettings {
    bool fill = true;       // a load reports an ad (else a no-fill error)
    double latency = 0.5;   // real seconds from load to its report
    bool showFail = false;  // showing reports failed-to-show
    double expire = 0;      // seconds after loading when it can no longer be shown; 0 never
    std::optional<std::int64_t> paidMicros;  // a paid event when shown
    std::string paidCurrency = "USD";
    double watch = 5;         // seconds a full-screen ad stays up before the user closes it
    bool reward = true;       // the user watches to the reward
    bool background = false;  // showing counts as the app going to the background and back
    // Banners only: seconds after each report until the view fetches a new ad on its own,
    // as the network's banners refresh; the refresh reports loaded or failed like a load.
    double refresh = 0;  // 0 never
};

struct AnalyticsSettings {
    bool available = true;  // result of the dependency check
    double delay = 0.2;     // seconds until the check reports
    bool raise = false;     // the SDK raises when asked to log an event
};

struct ConsentSettings {
    bool required = false;
    std::string updateError;  // non-empty: the consent update fails with this text
    std::string formError;    // non-empty: the consent form fails with this text
    double latency = 0.3;     // real seconds the update and the form load take
    double answer = 1;        // real seconds a shown form stays up before the user answers
};

// Engine service holding all of the above.
struct SdkSettings {
    std::array<AdFormatSettings, 5> ads{};
    AnalyticsSettings analytics;
    ConsentSettings consent;

    AdFormatSettings& of(AdFormat f) { return ads[static_cast<std::size_t>(f)]; }
    const AdFormatSettings& of(AdFormat f) const { return ads[static_cast<std::size_t>(f)]; }
};

// The run's settings, created with the defaults on first use. The runner and the
// simulations both reach them through here, so whichever comes first creates them.
SdkSettings& sdkSettings(Engine& engine);

}  // namespace bd
