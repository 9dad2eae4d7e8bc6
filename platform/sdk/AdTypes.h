#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace bd {

// What a load or a show reports when it goes wrong.
struct AdError {
    int code = 0;
    std::string message;
    // "Error 3: No fill." — the text the game logs.
    std::string toString() const;
};

namespace adError {
inline constexpr int kInternal = 0;
inline constexpr int kNoFill = 3;
inline constexpr int kAlreadyShown = 10;
inline constexpr int kExpired = 11;
inline constexpr int kAnotherAdShowing = 12;
inline constexpr int kShowFailed = 13;
}  // namespace adError

// The value an ad earned, as the network reports it on the ad's paid event.
enum class AdValuePrecision { Unknown, Estimated, PublisherProvided, Precise };
struct AdValue {
    std::int64_t micros = 0;  // whole micro-units of the currency
    std::string currencyCode;
    AdValuePrecision precision = AdValuePrecision::Unknown;
};

// What the user earns by watching a rewarded format to its end.
struct Reward {
    std::string type;
    double amount = 0;
};

// A request for an ad. The network of this simulation ignores the keywords but the
// request keeps them, so a caller can be checked for what it sent.
struct AdRequest {
    static constexpr std::string_view kSampleKeyword = "busdrive-sample";
    std::set<std::string> keywords;
};

// Banner sizes, in density-independent pixels.
struct AdSize {
    enum class Kind { Banner, MediumRectangle, SmartBanner, AnchoredAdaptive };
    // The width that stands for "the whole width of the screen" in an adaptive size.
    static constexpr int kFullWidth = -1;

    Kind kind = Kind::Banner;
    int width = 320;
    int height = 50;

    static AdSize banner() { return {Kind::Banner, 320, 50}; }
    static AdSize mediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
    static AdSize smartBanner() { return {Kind::SmartBanner, kFullWidth, 50}; }
    // The anchored adaptive size for the screen's current orientation at this width.
    static AdSize currentOrientationAnchoredAdaptive(int width);

    std::string describe() const;  // "standard 320x50", "adaptive full width, 90 high" ...
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view adPositionName(AdPosition position);

}  // namespace bd
