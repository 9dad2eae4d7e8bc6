#include "platform/sdk/SdkSettings.h"

#include "platform/core/Engine.h"

namespace bd {

std::string_view adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::AppOpen:
            return "app-open";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded-interstitial";
    }
    return "banner";
}

std::optional<AdFormat> parseAdFormat(std::string_view name) {
    for (AdFormat f : kAdFormats) {
        if (adFormatName(f) == name) return f;
    }
    return std::nullopt;
}

SdkSettings& sdkSettings(Engine& engine) {
    if (SdkSettings* found = engine.findService<SdkSettings>()) return *found;
    return engine.emplaceService<SdkSettings>();
}

}  // namespace bd
