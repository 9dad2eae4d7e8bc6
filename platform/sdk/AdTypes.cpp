#include "platform/sdk/AdTypes.h"

#include <algorithm>

namespace bd {

std::string AdError::toString() const {
    return "Error " + std::to_string(code) + ": " + message;
}

AdSize AdSize::currentOrientationAnchoredAdaptive(int width) {
    // The simulated screen is a phone held in landscape, 360 dp tall; the network picks
    // a height of about a seventh of the width, within the bounds banners are kept to.
    constexpr int kScreenWidth = 800;
    const int w = width == kFullWidth ? kScreenWidth : std::max(width, 1);
    return {Kind::AnchoredAdaptive, width, std::clamp(w / 7, 50, 90)};
}

std::string AdSize::describe() const {
    const char* name = "banner";
    switch (kind) {
        case Kind::Banner: name = "standard"; break;
        case Kind::MediumRectangle: name = "rectangle"; break;
        case Kind::SmartBanner: name = "smart"; break;
        case Kind::AnchoredAdaptive: name = "adaptive"; break;
    }
    const std::string h = std::to_string(height);
    return std::string(name) + " " +
           (width == kFullWidth ? "full width, " + h + " high" : std::to_string(width) + "x" + h);
}

std::string_view adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Center:
            return "center";
    }
    return "top";
}

}  // namespace bd
