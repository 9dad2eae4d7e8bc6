#include <cmath>
#include <string>

#include "Scripts/MainMenuManager.h"
#include "content/MainMenuParts.h"
#include "content/ScreenLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The wheel inside the spin screen. The wheel stands at minus r degrees once it has turned
// r degrees clockwise, and the prize rule pays segment k for r between k and k + 1 times
// 360 / N: so segment k is drawn counterclockwise from the fixed pointer at the top, and
// the prize under the pointer is the prize paid.

namespace bd {

namespace {

// Shares of the wheel's picture: the labels' centres from its centre, and their boxes, which
// stay inside their segment of the coloured disc (radius 0.45).
constexpr float kPrizeRadius = 0.31f, kPrizeWidth = 0.2f, kPrizeHeight = 0.1f;

// Each segment's amount on it, half way out, upright when its segment is under the
// pointer; children of the wheel, they turn with it. Their places are shares of the
// wheel's, so they grow and shrink with it at every window size.
void prizeLabels(SceneObject& wheel, const std::vector<int>& prizes) {
    const float n = static_cast<float>(prizes.size());
    for (std::size_t k = 0; k < prizes.size(); ++k) {
        const float degrees = (static_cast<float>(k) + 0.5f) * 360.0f / n;
        const float a = degrees / kDegreesPerRadian;
        const float cx = 0.5f - kPrizeRadius * std::sin(a), cy = 0.5f + kPrizeRadius * std::cos(a);
        SceneObject& label = wheel.addChild(menuEntryName("prize", static_cast<int>(k)));
        label.addComponent<Text>(std::to_string(prizes[k]));
        place(label, Anchoring::stretch(cx - kPrizeWidth / 2, cy - kPrizeHeight / 2,
                                        cx + kPrizeWidth / 2, cy + kPrizeHeight / 2));
        label.setLocalRotation(Quat::axisAngle({0, 0, 1}, degrees));
        // White on a dark pill reads on every segment's colour.
        styleLabel(label, {1, 1, 1, 1}, {0.08f, 0.08f, 0.12f, 0.7f});
    }
}

}  // namespace

void buildSpinContents(MainMenuBuild& build) {
    MainMenuManager& menu = build.menu;
    SceneObject& roll = *menu.spinRollPanel;
    SceneObject& wheel = roll.addChild("wheel");
    wheel.addComponent<Image>().sprite = "wheel_8_segments";
    menu.wheel = &wheel;
    roll.addChild("pointer").addComponent<Image>().sprite = "wheel_pointer";
    menu.cashPrizes = {100, 500, 200, 1000, 150, 300, 250, 2000};
    prizeLabels(wheel, menu.cashPrizes);
    menu.timerText = &menuLabel(roll, "timerText", "Ready!");
    menu.spinButton = &menuButton(roll, "spinButton", "Spin", menu, "OnSpinButton").object();
    menu.coinReward = &menuLabel(*menu.spinCongratePanel, "coinReward", "0");
}

}  // namespace bd
